-- A logbook of schema version 4.0.0.5, the oldest that still opens: no deleted-record log, no
-- last-synchronisation time or dive-time offset, equipment without oxygen service, retirement
-- and weight, dive sites without water name and difficulty. With one row in most tables.

CREATE TABLE Logbook (
  ID INTEGER PRIMARY KEY,
  Number INTEGER,
  Divedate TEXT,
  Entrytime TEXT,
  Depth REAL,
  Divetime REAL,
  Place TEXT,
  PlaceID INTEGER,
  City TEXT,
  CityID INTEGER,
  Country TEXT,
  CountryID INTEGER,
  Buddy TEXT,
  BuddyIDs TEXT,
  Deco INTEGER,
  Rep INTEGER,
  Surfint TEXT,
  Computer TEXT,
  Altitude TEXT,
  Watertemp REAL,
  Airtemp REAL,
  Gas TEXT,
  Decostops TEXT,
  PresS REAL,
  PresE REAL,
  PresW REAL,
  Tanktype INTEGER,
  Tanksize REAL,
  Divetype TEXT,
  Visibility INTEGER,
  Water INTEGER,
  Entry INTEGER,
  Weather TEXT,
  Divesuit TEXT,
  Weight REAL,
  UWCurrent TEXT,
  Surface TEXT,
  UsedEquip TEXT,
  Comments TEXT,
  DepthAvg REAL,
  Signature TEXT,
  VisHor TEXT,
  VisVer TEXT,
  Rating INTEGER,
  Boat TEXT,
  Divemaster TEXT,
  RepNumber INTEGER,
  DblTank INTEGER,
  PGStart TEXT,
  PGEnd TEXT,
  O2 REAL,
  He REAL,
  SupplyType INTEGER,
  CNS TEXT,
  MinPPO2 REAL,
  MaxPPO2 REAL,
  ShopID INTEGER,
  TripID INTEGER,
  ProfileInt INTEGER,
  Profile TEXT,
  Profile2 TEXT,
  Profile3 TEXT,
  Profile4 TEXT,
  Profile5 TEXT,
  UUID TEXT,
  Updated TEXT
);

CREATE TABLE Tank (
  ID INTEGER PRIMARY KEY,
  LogID INTEGER,
  TankID INTEGER,
  SortOrd INTEGER,
  Tanktype INTEGER,
  Tanksize REAL,
  PresS REAL,
  PresE REAL,
  PresW REAL,
  O2 REAL,
  He REAL,
  DblTank INTEGER,
  SupplyType INTEGER,
  MinPPO2 REAL,
  MaxPPO2 REAL,
  UUID TEXT,
  Updated TEXT
);

CREATE TABLE Divetype (
  ID INTEGER PRIMARY KEY,
  Typename TEXT,
  SortOrd INTEGER,
  UUID TEXT,
  Updated TEXT
);

CREATE TABLE Equipment (
  ID INTEGER PRIMARY KEY,
  Object TEXT,
  Manufacturer TEXT,
  Serial TEXT,
  Price REAL,
  Warranty TEXT,
  Shop TEXT,
  DateP TEXT,
  DateR TEXT,
  DateRN TEXT,
  Comments TEXT,
  Photo BLOB,
  PhotoPath TEXT,
  UUID TEXT,
  Updated TEXT
);

CREATE TABLE Trip (
  ID INTEGER PRIMARY KEY,
  TripName TEXT,
  Rating INTEGER,
  ShopID INTEGER,
  CityID INTEGER,
  CountryID INTEGER,
  StartDate TEXT,
  EndDate TEXT,
  BuddyIDs TEXT,
  Comments TEXT,
  Photo BLOB,
  PhotoPath TEXT,
  UUID TEXT,
  Updated TEXT
);

CREATE TABLE Pictures (
  ID INTEGER PRIMARY KEY,
  LogID INTEGER,
  Path TEXT,
  Description TEXT,
  Graphic BLOB,
  UUID TEXT,
  Updated TEXT
);

CREATE TABLE Userdefined (
  ID INTEGER PRIMARY KEY,
  LogID INTEGER,
  Field1 TEXT,
  Field2 TEXT,
  Field3 TEXT,
  Field4 TEXT,
  Field5 TEXT,
  Field6 TEXT,
  Field7 TEXT,
  Field8 TEXT,
  Field9 TEXT,
  Field10 TEXT,
  UUID TEXT,
  Updated TEXT
);

CREATE TABLE Place (
  ID INTEGER PRIMARY KEY,
  CountryID INTEGER,
  Place TEXT,
  Rating INTEGER,
  MaxDepth REAL,
  Lat TEXT,
  Lon TEXT,
  MapPath TEXT,
  Map BLOB,
  Comments TEXT,
  Water INTEGER,
  Altitude TEXT,
  UUID TEXT,
  Updated TEXT
);

CREATE TABLE City (
  ID INTEGER PRIMARY KEY,
  CountryID INTEGER,
  City TEXT,
  Type INTEGER,
  MapPath TEXT,
  Map BLOB,
  Comments TEXT,
  UUID TEXT,
  Updated TEXT
);

CREATE TABLE Country (
  ID INTEGER PRIMARY KEY,
  LogID INTEGER,
  Country TEXT,
  Gmt INTEGER,
  Currency TEXT,
  CurFactor REAL,
  FlagPath TEXT,
  FlagPic BLOB,
  Comments TEXT,
  UUID TEXT,
  Updated TEXT
);

CREATE TABLE Buddy (
  ID INTEGER PRIMARY KEY,
  FirstName TEXT,
  LastName TEXT,
  Street TEXT,
  Address2 TEXT,
  Zip TEXT,
  City TEXT,
  State TEXT,
  Country TEXT,
  Phone TEXT,
  Mobile TEXT,
  Fax TEXT,
  Email TEXT,
  Birthdate TEXT,
  Comments TEXT,
  URL TEXT,
  LinkID INTEGER,
  Photo BLOB,
  PhotoPath TEXT,
  UUID TEXT,
  Updated TEXT
);

CREATE TABLE Shop (
  ID INTEGER PRIMARY KEY,
  ShopName TEXT,
  Street TEXT,
  Address2 TEXT,
  Zip TEXT,
  City TEXT,
  State TEXT,
  Country TEXT,
  Phone TEXT,
  Mobile TEXT,
  Fax TEXT,
  Email TEXT,
  URL TEXT,
  Comments TEXT,
  ShopType TEXT,
  Rating INTEGER,
  Photo BLOB,
  PhotoPath TEXT,
  UUID TEXT,
  Updated TEXT
);

CREATE TABLE Personal (
  ID INTEGER PRIMARY KEY,
  FirstName TEXT,
  LastName TEXT,
  Street TEXT,
  Zip TEXT,
  City TEXT,
  State TEXT,
  Country TEXT,
  Phone TEXT,
  Mobile TEXT,
  Fax TEXT,
  Email TEXT,
  Birthdate TEXT,
  LastMediCheck TEXT,
  Bloodgroup TEXT,
  EmergContact TEXT,
  Comments TEXT,
  URL TEXT,
  Photo BLOB,
  PhotoPath TEXT,
  UUID TEXT,
  Updated TEXT
);

CREATE TABLE Brevets (
  ID INTEGER PRIMARY KEY,
  Brevet TEXT,
  Org TEXT,
  CertDate TEXT,
  Number TEXT,
  Instructor TEXT,
  InstructorNo TEXT,
  SortOrd INTEGER,
  Scan1 BLOB,
  Scan2 BLOB,
  Scan1Path TEXT,
  Scan2Path TEXT,
  UUID TEXT,
  Updated TEXT
);

CREATE TABLE DBInfo (
  UUID TEXT,
  DBVersion TEXT,
  PrgName TEXT,
  Updated TEXT
);

INSERT INTO DBInfo (ROWID, UUID, DBVersion, PrgName, Updated) VALUES (1, '5D0C1A52-7F43-4E2B-9A71-0C2B8E1F4A66', '4.0.0.5', 'Benthar', '2012-05-01T10:00:00');
INSERT INTO Logbook (ID, Number, Divedate, Entrytime, Depth, Divetime, Comments, UUID, Updated) VALUES (1, 1, '2012-04-28', '09:30', 18.5, 42, 'first dive', 'A1B2C3D4-0001-4000-8000-000000000001', '2012-04-28T12:00:00');
INSERT INTO Equipment (ID, Object, DateR, UUID, Updated) VALUES (1, 'Regulator', '2012-01-15', 'A1B2C3D4-0007-4000-8000-000000000001', '2012-01-15T08:00:00');
INSERT INTO Place (ID, CountryID, Place, Lat, Lon, UUID, Updated) VALUES (1, 1, 'House Reef', '27.2', '33.8', 'A1B2C3D4-0003-4000-8000-000000000001', '2012-04-28T12:00:00');
INSERT INTO City (ID, CountryID, City, UUID, Updated) VALUES (1, 1, 'Harbour Town', 'A1B2C3D4-0004-4000-8000-000000000001', '2012-04-28T12:00:00');
INSERT INTO Country (ID, Country, Gmt, UUID, Updated) VALUES (1, 'Sealand', 2, 'A1B2C3D4-0005-4000-8000-000000000001', '2012-04-28T12:00:00');
INSERT INTO Personal (ID, FirstName, LastName, UUID, Updated) VALUES (1, 'Ada', 'Marsh', 'A1B2C3D4-0009-4000-8000-000000000001', '2012-04-28T12:00:00');
