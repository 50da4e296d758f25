-- The logbook schema at version 4.1.1. The build runs this file into an empty database to make
-- the template logbook "Logbook.sql" that every new logbook is copied from.
--
-- Every table but DBInfo has ID as its row id; every table but DeletedRecords carries the row's
-- identity (UUID) and the GMT time stamp of its last change (Updated) as its last two columns.
-- Any column may be NULL.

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
  O2ServiceDate TEXT,
  Inactive INTEGER,
  Weight REAL,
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

-- The ten text fields are read by position; other programs may name them their own way.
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

-- CountryID holds the site's City row, not a Country row.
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
  WaterName TEXT,
  Difficulty TEXT,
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

-- The first row by ID is the logbook's owner.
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

-- One row, row id 1. LastChange is the extended time stamp of the last synchronisation.
CREATE TABLE DBInfo (
  UUID TEXT,
  DBVersion TEXT,
  PrgName TEXT,
  Updated TEXT,
  LastChange TEXT,
  DivetimeOffset REAL
);

-- Deletions are logged with INSERT OR IGNORE, so a UUID is logged once, with its first stamp.
CREATE TABLE DeletedRecords (
  ID INTEGER PRIMARY KEY,
  UUID TEXT UNIQUE,
  Updated TEXT
);

-- The UUID is the template's marker: the first opening of a copy gives the copy an identity
-- of its own.
INSERT INTO DBInfo (ROWID, UUID, DBVersion, PrgName, Updated, LastChange, DivetimeOffset)
VALUES (1, '00000000-B3A7-4E11-8000-7E3A1A7E0B00', '4.1.1', 'Benthar', NULL, NULL, 0);
