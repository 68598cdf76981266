-- topupd's database. Table and column names are the ones the counter program's
-- windows and condition texts use (pinyin initials, MainID keys, <table>_MainID
-- references). Money is kept as whole fen in the *Fen columns, where it is
-- computed; the yuan columns the windows show (JFJE, ZHYE, MZ ...) are derived
-- from them, so that no amount is ever rounded twice.
-- Times are local wall-clock texts 'YYYY-MM-DD hh:mm:ss', which compare as texts.

CREATE TABLE tSysConfig (
  ConfigKey   TEXT PRIMARY KEY,
  ConfigValue TEXT NOT NULL DEFAULT ''
);

-- Carriers (operators).
CREATE TABLE tYYS (
  MainID    INTEGER PRIMARY KEY,
  YYSName   TEXT NOT NULL,
  IsActive  INTEGER NOT NULL DEFAULT 1,      -- 0: payments refused (status 6)
  IsOnline  INTEGER NOT NULL DEFAULT 1,      -- 0: the carrier's gateway is down (status 7)
  YEFen     INTEGER NOT NULL DEFAULT 0,      -- the network's float at the carrier (status 2 when short)
  MinJEFen  INTEGER NOT NULL DEFAULT 100,    -- smallest and largest top-up (status 30 outside)
  MaxJEFen  INTEGER NOT NULL DEFAULT 50000,
  BZ        TEXT NOT NULL DEFAULT '',
  YE        REAL GENERATED ALWAYS AS (YEFen / 100.0) VIRTUAL
);

-- Number segments: the first three digits of a mobile number name its carrier.
CREATE TABLE tYYS_HD (
  HD          TEXT PRIMARY KEY,
  tYYS_MainID INTEGER NOT NULL REFERENCES tYYS(MainID)
);

CREATE TABLE tCity (
  MainID   INTEGER PRIMARY KEY,
  CityName TEXT NOT NULL,
  IsLocal  INTEGER NOT NULL DEFAULT 0      -- LocalOrRemot of the records: 0 local, 1 remote
);

-- Accounts: agents (ParMainID 0) and their sub-distributors (ParMainID = the agent).
CREATE TABLE tJMYH (
  MainID           INTEGER PRIMARY KEY AUTOINCREMENT,
  ParMainID        INTEGER NOT NULL DEFAULT 0,
  YYZH             TEXT NOT NULL UNIQUE,   -- operator number used to log in
  PW               TEXT NOT NULL,          -- login password digest (16 characters)
  PayPW            TEXT NOT NULL,          -- pay password digest
  XM               TEXT NOT NULL DEFAULT '',
  LXDH             TEXT NOT NULL DEFAULT '',
  DZ               TEXT NOT NULL DEFAULT '',
  IsActive         INTEGER NOT NULL DEFAULT 1,
  ZHJEFen          INTEGER NOT NULL DEFAULT 0 CHECK (ZHJEFen >= 0),
  DiscountMoneyFen INTEGER NOT NULL DEFAULT 0,   -- commission earned on the sub-distributors' sales
  DiscountBP       INTEGER NOT NULL DEFAULT 0 CHECK (DiscountBP BETWEEN 0 AND 10000),  -- rebate, hundredths of a percent
  CXNum            INTEGER NOT NULL DEFAULT 0,
  EndDateTime      TEXT NOT NULL DEFAULT '',
  IsNeedCheckCli   INTEGER NOT NULL DEFAULT 0,   -- sales and logins only from the terminals in CliSnStr
  CliSnStr         TEXT NOT NULL DEFAULT '',     -- terminal fingerprints, comma-separated
  IsNeedYZM        INTEGER NOT NULL DEFAULT 0,   -- a new terminal needs a verification code
  CanReverse       INTEGER NOT NULL DEFAULT 0,
  IsHaveFindCus    INTEGER NOT NULL DEFAULT 0,   -- may query customers
  CanAutoDeliver   INTEGER NOT NULL DEFAULT 0,   -- marketplace orders (top-ups without pay password)
  CanManageSub     INTEGER NOT NULL DEFAULT 0,
  MaxFXS           INTEGER NOT NULL DEFAULT 20,  -- most sub-distributors an agent may have (status 31)
  CheckInterval    INTEGER NOT NULL DEFAULT 60,  -- seconds between the client's network checks
  MinPayPWLen      INTEGER NOT NULL DEFAULT 6,
  SaleSeq          INTEGER NOT NULL DEFAULT 0,   -- highest sale sequence number seen
  IdentNo          TEXT NOT NULL DEFAULT '',
  FRDB             TEXT NOT NULL DEFAULT '',
  GSZCH            TEXT NOT NULL DEFAULT '',
  DPLX             TEXT NOT NULL DEFAULT '',
  WDWEB            TEXT NOT NULL DEFAULT '',
  QQNum            TEXT NOT NULL DEFAULT '',
  TBNum            TEXT NOT NULL DEFAULT '',
  MSNNum           TEXT NOT NULL DEFAULT '',
  FXSWeb           TEXT NOT NULL DEFAULT '',     -- the client's home page for this account
  CreateTime       TEXT NOT NULL DEFAULT '',
  ZHJE             REAL GENERATED ALWAYS AS (ZHJEFen / 100.0) VIRTUAL,
  DiscountMoney    REAL GENERATED ALWAYS AS (DiscountMoneyFen / 100.0) VIRTUAL,
  Discount         REAL GENERATED ALWAYS AS (DiscountBP / 100.0) VIRTUAL
);
CREATE INDEX tJMYH_Par ON tJMYH(ParMainID);

-- Terminals an account has confirmed with a verification code.
CREATE TABLE tJMYH_Terminal (
  tJMYH_MainID INTEGER NOT NULL REFERENCES tJMYH(MainID),
  Fingerprint  TEXT NOT NULL,
  FirstTime    TEXT NOT NULL,
  PRIMARY KEY (tJMYH_MainID, Fingerprint)
);

-- Payment items: bill payments (Type 2) and QQ services (Type 3).
CREATE TABLE tTradeKind (
  MainID      INTEGER PRIMARY KEY,
  KindName    TEXT NOT NULL,
  Type        INTEGER NOT NULL,
  IsActive    INTEGER NOT NULL DEFAULT 1,
  BZ          TEXT NOT NULL DEFAULT '',
  KindMemo    TEXT NOT NULL DEFAULT '',
  Unit        TEXT NOT NULL DEFAULT '',
  CusPriceFen INTEGER NOT NULL DEFAULT 0,        -- QQ services: price of one unit
  SXFFen      INTEGER NOT NULL DEFAULT 0,        -- fee added to every payment of the item
  CusPrice    REAL GENERATED ALWAYS AS (CusPriceFen / 100.0) VIRTUAL,
  SXF         REAL GENERATED ALWAYS AS (SXFFen / 100.0) VIRTUAL
);

-- Recharge cards (CardKind 0) and game point cards (CardKind 1).
CREATE TABLE tCardType (
  MainID       INTEGER PRIMARY KEY,
  CardTypeName TEXT NOT NULL,
  CardKind     INTEGER NOT NULL,
  JEXZ         TEXT NOT NULL,                    -- face values in yuan, comma-separated
  BZ           TEXT NOT NULL DEFAULT '',
  IsActive     INTEGER NOT NULL DEFAULT 1,
  tYYS_MainID  INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE tCardStock (
  MainID            INTEGER PRIMARY KEY,
  tCardType_MainID  INTEGER NOT NULL REFERENCES tCardType(MainID),
  CardMoneyFen      INTEGER NOT NULL,
  CardNo            TEXT NOT NULL,
  PW                TEXT NOT NULL,
  State             INTEGER NOT NULL DEFAULT 0,  -- 0 in stock, 1 sold
  tJFRecord_MainID  INTEGER NOT NULL DEFAULT 0,
  SoldTime          TEXT NOT NULL DEFAULT ''
);
CREATE INDEX tCardStock_Free ON tCardStock(tCardType_MainID, CardMoneyFen, State);

-- Operators' plans and data-service business types.
CREATE TABLE tYYSTC (
  MainID      INTEGER PRIMARY KEY,
  tYYS_MainID INTEGER NOT NULL REFERENCES tYYS(MainID),
  TCName      TEXT NOT NULL,
  BZ          TEXT NOT NULL DEFAULT '',
  IsActive    INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE tSJYELX (
  MainID      INTEGER PRIMARY KEY,
  tYYS_MainID INTEGER NOT NULL REFERENCES tYYS(MainID),
  YWMC        TEXT NOT NULL,
  MS          TEXT NOT NULL DEFAULT '',
  JGFen       INTEGER NOT NULL,
  IsActive    INTEGER NOT NULL DEFAULT 1,
  JG          REAL GENERATED ALWAYS AS (JGFen / 100.0) VIRTUAL
);

-- Numbers for sale. PhoneKind 0 public, 1 private (tJMYH_MainID holds it).
-- An auction (IsJP) ends at JPEndTime; the highest bidder then holds the number.
CREATE TABLE tPhoneNum (
  MainID          INTEGER PRIMARY KEY,
  PhoneNum        TEXT NOT NULL UNIQUE,
  YPriceFen       INTEGER NOT NULL,
  PriceFen        INTEGER NOT NULL,              -- latest price (the highest bid in an auction)
  PhoneKind       INTEGER NOT NULL DEFAULT 0,
  tJMYH_MainID    INTEGER NOT NULL DEFAULT 0,
  tYYS_MainID     INTEGER NOT NULL REFERENCES tYYS(MainID),
  YYSName         TEXT NOT NULL DEFAULT '',
  PhoneType       TEXT NOT NULL DEFAULT '',      -- plan name
  BZ              TEXT NOT NULL DEFAULT '',
  IsJP            INTEGER NOT NULL DEFAULT 0,
  JPEndTime       TEXT NOT NULL DEFAULT '',
  JPtJMYH_MainID  INTEGER NOT NULL DEFAULT 0,
  SIMNO           TEXT NOT NULL DEFAULT '',
  State           INTEGER NOT NULL DEFAULT 0,    -- 0 for sale, 1 sold
  YPrice          REAL GENERATED ALWAYS AS (YPriceFen / 100.0) VIRTUAL,
  Price           REAL GENERATED ALWAYS AS (PriceFen / 100.0) VIRTUAL
);

CREATE TABLE tJPRecord (
  MainID            INTEGER PRIMARY KEY AUTOINCREMENT,
  tPhoneNum_MainID  INTEGER NOT NULL REFERENCES tPhoneNum(MainID),
  PhoneNum          TEXT NOT NULL,
  tJMYH_MainID      INTEGER NOT NULL REFERENCES tJMYH(MainID),
  PriceFen          INTEGER NOT NULL,
  JPRQ              TEXT NOT NULL,
  Price             REAL GENERATED ALWAYS AS (PriceFen / 100.0) VIRTUAL
);

-- Goods held by accounts of the network. Quantities are hundredths (1.5 units is 150).
CREATE TABLE tGood (
  MainID       INTEGER PRIMARY KEY,
  tJMYH_MainID INTEGER NOT NULL REFERENCES tJMYH(MainID),
  GoodType     INTEGER NOT NULL DEFAULT 0,       -- 0 phones, 1 other goods
  GoodNo       TEXT NOT NULL,
  GoodName     TEXT NOT NULL,
  GoodPP       TEXT NOT NULL DEFAULT '',
  GoodGG       TEXT NOT NULL DEFAULT '',
  GoodPJ       TEXT NOT NULL DEFAULT '',
  GoodColor    TEXT NOT NULL DEFAULT '',
  GoodUnit     TEXT NOT NULL DEFAULT '',
  NumX100      INTEGER NOT NULL DEFAULT 0 CHECK (NumX100 >= 0),
  GoodBXNX     TEXT NOT NULL DEFAULT '',
  GoodBZQ      TEXT NOT NULL DEFAULT '',
  GoodHYFen    INTEGER NOT NULL DEFAULT 0,       -- member price: what a buying agent pays
  GoodSailFen  INTEGER NOT NULL DEFAULT 0,
  GoodDBFen    INTEGER NOT NULL DEFAULT 0,
  GoodPFFen    INTEGER NOT NULL DEFAULT 0,
  GoodBZ       TEXT NOT NULL DEFAULT '',
  IsActive     INTEGER NOT NULL DEFAULT 1,
  IsGoodPub    INTEGER NOT NULL DEFAULT 0,       -- offered to every account, not only its holder
  Num          REAL GENERATED ALWAYS AS (NumX100 / 100.0) VIRTUAL,
  GoodHY       REAL GENERATED ALWAYS AS (GoodHYFen / 100.0) VIRTUAL,
  GoodSail     REAL GENERATED ALWAYS AS (GoodSailFen / 100.0) VIRTUAL,
  GoodDB       REAL GENERATED ALWAYS AS (GoodDBFen / 100.0) VIRTUAL,
  GoodPF       REAL GENERATED ALWAYS AS (GoodPFFen / 100.0) VIRTUAL
);

CREATE VIEW vJMYH_Good AS
  SELECT g.*, a.YYZH AS YYZH, a.XM AS XM
  FROM tGood g JOIN tJMYH a ON a.MainID = g.tJMYH_MainID;

-- Every sale and every return of a sale's money: the account's ledger of sales.
-- TrjnType 0 a sale, 1 its reversal, 3 the refund of a failed top-up.
-- Type is the carrier's state: -1 failed, 0 waiting, 1 in progress, 4 done.
-- SaleKind is the command that made the sale (0 top-up, 6 bill item, 11 QQ,
-- 9 card, 7 number, 18 business, 20 goods); returns copy their sale's.
CREATE TABLE tJFRecord (
  MainID            INTEGER PRIMARY KEY AUTOINCREMENT,
  tJMYH_MainID      INTEGER NOT NULL REFERENCES tJMYH(MainID),
  ParMainID         INTEGER NOT NULL DEFAULT 0,
  tYYS_MainID       INTEGER NOT NULL DEFAULT 0,
  tTradeKind_MainID INTEGER NOT NULL DEFAULT 0,
  tCity_MainID      INTEGER NOT NULL DEFAULT 0,
  SaleKind          INTEGER NOT NULL,
  TrjnType          INTEGER NOT NULL DEFAULT 0,
  TypeName          TEXT NOT NULL,
  Type              INTEGER NOT NULL DEFAULT 4,
  AddTelNum         TEXT NOT NULL DEFAULT '',
  PayAccount        TEXT NOT NULL DEFAULT '',
  KindName          TEXT NOT NULL DEFAULT '',
  JFJEFen           INTEGER NOT NULL,             -- negative: money leaving the account
  MZFen             INTEGER NOT NULL DEFAULT 0,   -- face value, same sign as JFJE
  SXFFen            INTEGER NOT NULL DEFAULT 0,
  DISCOUNTFen       INTEGER NOT NULL DEFAULT 0,   -- the rebate the account kept
  ZHYEFen           INTEGER NOT NULL,             -- the balance after this record
  CusTelYEFen       INTEGER NOT NULL DEFAULT 0,
  JFRQ              TEXT NOT NULL,
  YYSName           TEXT NOT NULL DEFAULT '',
  XM                TEXT NOT NULL DEFAULT '',
  CusName           TEXT NOT NULL DEFAULT '',
  CardGSD           TEXT NOT NULL DEFAULT '',
  CardType          TEXT NOT NULL DEFAULT '',
  Memo              TEXT NOT NULL DEFAULT '',
  CityName          TEXT NOT NULL DEFAULT '',
  LocalOrRemot      INTEGER NOT NULL DEFAULT 0,
  CardKind          INTEGER NOT NULL DEFAULT -1,
  CardTypeName      TEXT NOT NULL DEFAULT '',
  CardMoneyFen      INTEGER NOT NULL DEFAULT 0,
  CardNo            TEXT NOT NULL DEFAULT '',
  PW                TEXT NOT NULL DEFAULT '',
  PhoneNum          TEXT NOT NULL DEFAULT '',
  PhoneType         TEXT NOT NULL DEFAULT '',
  ZJH               TEXT NOT NULL DEFAULT '',
  Adress            TEXT NOT NULL DEFAULT '',
  LXTel             TEXT NOT NULL DEFAULT '',
  SIMNO             TEXT NOT NULL DEFAULT '',
  SaleSeq           INTEGER NOT NULL DEFAULT 0,
  Attempt           INTEGER NOT NULL DEFAULT 0,
  Fingerprint       TEXT NOT NULL DEFAULT '',
  CommissionFen     INTEGER NOT NULL DEFAULT 0,   -- what the agent above earned on it
  IsFX              INTEGER NOT NULL DEFAULT 0,   -- a sale: 1 once reversed
  RefMainID         INTEGER NOT NULL DEFAULT 0,   -- a return: the sale it returns
  CarrierDue        INTEGER,                      -- ms since the epoch of the carrier's next step
  JFJE              REAL GENERATED ALWAYS AS (JFJEFen / 100.0) VIRTUAL,
  MZ                REAL GENERATED ALWAYS AS (MZFen / 100.0) VIRTUAL,
  SXF               REAL GENERATED ALWAYS AS (SXFFen / 100.0) VIRTUAL,
  DISCOUNT          REAL GENERATED ALWAYS AS (DISCOUNTFen / 100.0) VIRTUAL,
  ZHYE              REAL GENERATED ALWAYS AS (ZHYEFen / 100.0) VIRTUAL,
  CusTelYE          REAL GENERATED ALWAYS AS (CusTelYEFen / 100.0) VIRTUAL,
  CardMoney         REAL GENERATED ALWAYS AS (CardMoneyFen / 100.0) VIRTUAL
);
CREATE INDEX tJFRecord_Account ON tJFRecord(tJMYH_MainID, JFRQ);
CREATE INDEX tJFRecord_Par ON tJFRecord(ParMainID, JFRQ);
CREATE INDEX tJFRecord_Target ON tJFRecord(tJMYH_MainID, AddTelNum, JFRQ);
CREATE INDEX tJFRecord_Carrier ON tJFRecord(CarrierDue) WHERE CarrierDue IS NOT NULL;

-- Money put into accounts: deposit cards, commission, transfers between an
-- agent and its sub-distributors (negative on the giving side), opening deposits.
CREATE TABLE tCZRecord (
  MainID       INTEGER PRIMARY KEY AUTOINCREMENT,
  tJMYH_MainID INTEGER NOT NULL REFERENCES tJMYH(MainID),
  ParMainID    INTEGER NOT NULL DEFAULT 0,
  CZKind       INTEGER NOT NULL,                 -- 0 deposit, 12 deposit card, 14 commission, 16 transfer
  CZJEFen      INTEGER NOT NULL,
  ZHYEFen      INTEGER NOT NULL,
  TypeName     TEXT NOT NULL,
  TrjnType     INTEGER NOT NULL DEFAULT 10,
  CZRQ         TEXT NOT NULL,
  XM           TEXT NOT NULL DEFAULT '',
  Memo         TEXT NOT NULL DEFAULT '',
  CZJE         REAL GENERATED ALWAYS AS (CZJEFen / 100.0) VIRTUAL,
  ZHYE         REAL GENERATED ALWAYS AS (ZHYEFen / 100.0) VIRTUAL
);
CREATE INDEX tCZRecord_Account ON tCZRecord(tJMYH_MainID, CZRQ);
CREATE INDEX tCZRecord_Par ON tCZRecord(ParMainID, CZRQ);

-- Prepaid deposit cards that top up an account's balance.
CREATE TABLE tCZK (
  MainID       INTEGER PRIMARY KEY,
  CardNo       TEXT NOT NULL UNIQUE,
  CardPW       TEXT NOT NULL,
  MZFen        INTEGER NOT NULL CHECK (MZFen > 0),
  State        INTEGER NOT NULL DEFAULT 0,       -- 0 unused, 1 used
  tJMYH_MainID INTEGER NOT NULL DEFAULT 0,
  UseTime      TEXT NOT NULL DEFAULT '',
  MZ           REAL GENERATED ALWAYS AS (MZFen / 100.0) VIRTUAL
);

-- Messages from the accounts to the network, and the network's answers.
CREATE TABLE tLeaveMes (
  MainID       INTEGER PRIMARY KEY AUTOINCREMENT,
  tJMYH_MainID INTEGER NOT NULL REFERENCES tJMYH(MainID),
  MesType      INTEGER NOT NULL DEFAULT 0,       -- 0 message, 1 report of a bank deposit
  MesTitle     TEXT NOT NULL DEFAULT '',
  LeaveMes     TEXT NOT NULL DEFAULT '',
  HFMes        TEXT NOT NULL DEFAULT '',
  LeaveTime    TEXT NOT NULL,
  HFTime       TEXT NOT NULL DEFAULT ''
);
CREATE INDEX tLeaveMes_Account ON tLeaveMes(tJMYH_MainID, LeaveTime);

-- Messages from the network to accounts (0: every account).
CREATE TABLE tMesInfo (
  MainID       INTEGER PRIMARY KEY AUTOINCREMENT,
  tJMYH_MainID INTEGER NOT NULL DEFAULT 0,
  MesTitle     TEXT NOT NULL DEFAULT '',
  MesContent   TEXT NOT NULL DEFAULT '',
  SendTime     TEXT NOT NULL
);
CREATE INDEX tMesInfo_Account ON tMesInfo(tJMYH_MainID, SendTime);

-- Notices sent by accounts' tools (command 305), kept for the network's staff.
CREATE TABLE tSendInfo (
  MainID       INTEGER PRIMARY KEY AUTOINCREMENT,
  tJMYH_MainID INTEGER NOT NULL,
  Target       TEXT NOT NULL DEFAULT '',
  Detail1      TEXT NOT NULL DEFAULT '',
  Detail2      TEXT NOT NULL DEFAULT '',
  Detail3      TEXT NOT NULL DEFAULT '',
  SendTime     TEXT NOT NULL
);

CREATE TABLE tBank (
  MainID   INTEGER PRIMARY KEY,
  BankName TEXT NOT NULL
);

-- Side services registered at the counter.
CREATE TABLE tKJSLRecord (
  MainID       INTEGER PRIMARY KEY AUTOINCREMENT,
  DH TEXT NOT NULL DEFAULT '', JJRXM TEXT NOT NULL DEFAULT '', JJRDW TEXT NOT NULL DEFAULT '',
  JJRDZ TEXT NOT NULL DEFAULT '', JJRLXDH TEXT NOT NULL DEFAULT '', SJRXM TEXT NOT NULL DEFAULT '',
  SJRDW TEXT NOT NULL DEFAULT '', SJRDZ TEXT NOT NULL DEFAULT '', SJRLXDH TEXT NOT NULL DEFAULT '',
  SJSJ TEXT NOT NULL DEFAULT '', FYHJ REAL NOT NULL DEFAULT 0, BZ TEXT NOT NULL DEFAULT '',
  DJSJ TEXT NOT NULL DEFAULT (datetime('now', 'localtime')),
  tJMYH_MainID INTEGER NOT NULL
);

-- Broadband/landline requests (YWKind 0) and data-service orders (YWKind 1).
CREATE TABLE tKDZJ (
  MainID       INTEGER PRIMARY KEY AUTOINCREMENT,
  YWKind       INTEGER NOT NULL DEFAULT 0,
  LXR TEXT NOT NULL DEFAULT '', LXDH TEXT NOT NULL DEFAULT '', ZJH TEXT NOT NULL DEFAULT '',
  AZNR INTEGER NOT NULL DEFAULT 0, tYYYS_MaiID INTEGER NOT NULL DEFAULT 0,
  DD TEXT NOT NULL DEFAULT '', AZSJ TEXT NOT NULL DEFAULT '', BZ TEXT NOT NULL DEFAULT '',
  YWTel TEXT NOT NULL DEFAULT '', YWLX TEXT NOT NULL DEFAULT '',
  State INTEGER NOT NULL DEFAULT 0,
  tJFRecord_MainID INTEGER NOT NULL DEFAULT 0,
  DJSJ TEXT NOT NULL DEFAULT (datetime('now', 'localtime')),
  tJMYH_MainID INTEGER NOT NULL
);

CREATE TABLE tLEDGG (
  MainID       INTEGER PRIMARY KEY AUTOINCREMENT,
  DD TEXT NOT NULL DEFAULT '', NR TEXT NOT NULL DEFAULT '', ZS REAL NOT NULL DEFAULT 0,
  FBSJ TEXT NOT NULL DEFAULT '', JSSJ TEXT NOT NULL DEFAULT '', LXFS TEXT NOT NULL DEFAULT '',
  TS REAL NOT NULL DEFAULT 0, ZDRQ TEXT NOT NULL DEFAULT '', LXR TEXT NOT NULL DEFAULT '',
  DJSJ TEXT NOT NULL DEFAULT (datetime('now', 'localtime')),
  tJMYH_MainID INTEGER NOT NULL
);

-- Customers the counter can look up: phone numbers (tTradeKind_MainID 0) and
-- accounts with a biller (the bill item's id).
CREATE TABLE tCusInfo (
  MainID            INTEGER PRIMARY KEY,
  CusTel            TEXT NOT NULL,
  tTradeKind_MainID INTEGER NOT NULL DEFAULT 0,
  CusName           TEXT NOT NULL DEFAULT '',
  CusYEFen          INTEGER NOT NULL DEFAULT 0,   -- balance with the carrier or the biller
  CardType          TEXT NOT NULL DEFAULT '',     -- the number's brand
  UNIQUE (CusTel, tTradeKind_MainID)
);

-- Dated bulletins. The current one is the latest begun and not ended; without
-- one the network's standing bulletin (tSysConfig 'Bulletin') is shown.
CREATE TABLE tGGInfo (
  MainID    INTEGER PRIMARY KEY AUTOINCREMENT,
  GGContent TEXT NOT NULL,
  FBSJ      TEXT NOT NULL,               -- shown from
  JSSJ      TEXT NOT NULL DEFAULT ''     -- shown until; '' for no end
);
CREATE INDEX tGGInfo_From ON tGGInfo(FBSJ);
