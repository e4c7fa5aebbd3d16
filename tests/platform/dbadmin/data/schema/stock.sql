-- Small stock schema for the tests of the installation code: one table with
-- a key, an index, a row whose text holds ";" and quotes, a trigger body.
CREATE TABLE Stammdaten (
  ARTIKELNUMMER VARCHAR(30) NOT NULL PRIMARY KEY,
  ARTIKELBEZEICHNUNG1 VARCHAR(50),
  LAGERBESTAND DOUBLE PRECISION
);
CREATE INDEX IDX_STAMMDATEN_BEZ1 ON Stammdaten (ARTIKELBEZEICHNUNG1);

/* The trigger needs its own terminator; ";" inside stays in the body. */
SET TERM ^ ;
CREATE TRIGGER STAMMDATEN_BI FOR Stammdaten BEFORE INSERT AS
BEGIN
  IF (NEW.LAGERBESTAND IS NULL) THEN NEW.LAGERBESTAND = 0;
END^
SET TERM ; ^

INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1) VALUES ('A-1', 'Schraube; M6 ''verzinkt'' Größe');
COMMIT;
