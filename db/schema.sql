-- An empty dPurnavo account book. The program never creates tables; this script does.
CREATE TABLE Sisan (
  Id           INTEGER PRIMARY KEY,
  Namae        TEXT,
  SyokiKingaku INTEGER,
  Zankin       INTEGER
);

CREATE TABLE Items (
  Id          INTEGER PRIMARY KEY,
  Hizuke      TEXT,
  Nen         INTEGER,
  Tuki        INTEGER,
  Hi          INTEGER,
  SisanNo     INTEGER,
  SyubetuNo   INTEGER,
  HimokuNo    INTEGER,
  IdouSisanNo INTEGER,
  IdouId      INTEGER,
  Nyuukin     INTEGER,
  Syukkin     INTEGER,
  Bikou       TEXT
);

CREATE TABLE Himoku (
  Id        INTEGER PRIMARY KEY,
  SyubetuNo INTEGER,
  Namae     TEXT,
  Hno       INTEGER,
  Ucount    INTEGER
);

CREATE INDEX ItemsSisanHizuke ON Items(SisanNo, Hizuke);
CREATE INDEX ItemsNen         ON Items(Nen);
CREATE INDEX ItemsHimoku      ON Items(HimokuNo);
CREATE INDEX ItemsIdouSisan   ON Items(IdouSisanNo);
CREATE INDEX ItemsSisanNen    ON Items(SisanNo, Nen);
