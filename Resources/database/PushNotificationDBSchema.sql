-- The push schedule store at version 1. The build runs this file into an empty database to make
-- the template "PushNotificationDB.sql" that the store in the caches folder is copied from.
--
-- One row per reminder earlier versions scheduled on the push service; every value is text and
-- any column may be NULL. Times are UTC in the form yyyy-MM-ddTHH:mm:ss.

CREATE TABLE EquipmentService (
  DeviceToken TEXT,
  DeleteURL TEXT,
  ScheduledDate TEXT,
  BadgeValue TEXT,
  AlertValue TEXT,
  SoundValue TEXT,
  Updated TEXT
);

CREATE TABLE DBInfo (
  DBVersion TEXT
);

INSERT INTO DBInfo (DBVersion) VALUES ('1');
