-- The object store on the embedded engine: tables, views, triggers, stored procedures and the
-- fixed rows. `nexolum::schema::create_database` runs this script once, inside one transaction,
-- on a new file in WAL mode.
--
-- Conventions of the whole script
-- * Declared types say what a column holds, and the engine layer reads them back accordingly:
--   INTEGER = 32-bit integer, SMALLINT = 16-bit integer, TEXT = text, DATETIME = date and time,
--   FLOAT = number (fractions allowed), BLOB = bytes.
-- * Nothing is stored that the declared type refuses, also through plain SQL statements: every
--   integer, number, date and bytes column carries a CHECK. Integers must be integers within
--   their range (a text or a fraction is refused); numbers must be numeric; dates are NULL or text
--   of the stored shape 'YYYY-MM-DD HH:MM:SS' naming a real moment (datetime(julianday(x)) gives
--   the text back only for such a text).
-- * A single OID key is `INTEGER PRIMARY KEY` (the row id itself: the fastest lookup). OIDs are
--   positive 32-bit numbers handed out by `atualoid` or fixed below; the database never makes one
--   up: an insert that brings no OID is refused (the `*_requer_oid` triggers) instead of getting
--   the next row id, which would collide with OIDs reserved by the allocator.
-- * Keys the database assigns (TX_Menu.id, crm_arquivo.id) are AUTOINCREMENT: never reused.
-- * Reference columns (names beginning with r, and the who-did-it columns) hold OIDs. 7 means
--   none or the root. There are no foreign-key constraints: the operations write links to objects
--   that they do not check, and the recycle triggers below keep references sound on purges.
-- * Text comparisons are binary (case-sensitive); the operations upper-case where they mean to
--   ignore case.
--
-- The recycle bin (table excluido)
-- * An object is in the bin while at least one excluido row carries its OID. Every _r and _v view
--   leaves out objects in the bin, so adding an excluido row takes the object out of all of them
--   at once; its rows stay as they are.
-- * Removing the last excluido row of an OID that has an item row purges the object (trigger
--   excluido_expurga). Removing one of several rows keeps it in the bin. The root 7 is never
--   purged: it is the value that means none.
-- * What a purge removes, and what it does to the rows that pointed at the object, is written at
--   the trigger.

------------------------------------------------------------------------------------------------
-- Items and their companion tables
------------------------------------------------------------------------------------------------

-- Every business object. RESCOPO is the parent in the item tree (7 = the root; NULL only for the
-- root itself). EXCLUIDO is the flag written at creation; the bin is the table excluido.
CREATE TABLE item (
  OID           INTEGER PRIMARY KEY CHECK (OID BETWEEN 1 AND 2147483647),
  CID           INTEGER CHECK (typeof(CID) IN ('integer','null') AND CID BETWEEN -2147483648 AND 2147483647),
  RESCOPO       INTEGER DEFAULT 7 CHECK (typeof(RESCOPO) IN ('integer','null') AND RESCOPO BETWEEN -2147483648 AND 2147483647),
  NOME          TEXT,
  CODIGO        TEXT,
  OBSERVACAO    TEXT,
  CRIADOPOR     INTEGER CHECK (typeof(CRIADOPOR) IN ('integer','null') AND CRIADOPOR BETWEEN -2147483648 AND 2147483647),
  CRIADOEM      DATETIME CHECK (datetime(julianday(CRIADOEM)) IS CRIADOEM),
  ATUALIZADOPOR INTEGER CHECK (typeof(ATUALIZADOPOR) IN ('integer','null') AND ATUALIZADOPOR BETWEEN -2147483648 AND 2147483647),
  ATUALIZADOEM  DATETIME CHECK (datetime(julianday(ATUALIZADOEM)) IS ATUALIZADOEM),
  EXCLUIDO      SMALLINT DEFAULT 0 CHECK (typeof(EXCLUIDO) IN ('integer','null') AND EXCLUIDO BETWEEN -32768 AND 32767)
);
CREATE INDEX item_rescopo ON item (RESCOPO);
CREATE INDEX item_nome ON item (NOME);
-- Names without regard to letter case (upper(nome) = upper(?) in a condition): nexolum_upper is
-- the engine's upper(), every letter mapped, which the libraries' connections (and every
-- connection of a process that loaded them) know; elsewhere item rows cannot be written.
CREATE INDEX item_nome_upper ON item (nexolum_upper(NOME));
-- The companies a seller owns (the visibility subqueries select items by their creator).
CREATE INDEX item_criadopor ON item (CRIADOPOR);

-- Recycle records: one row per recorded deletion, several per OID possible. No key of its own
-- (the engine finds its rows by row id).
CREATE TABLE excluido (
  OID         INTEGER CHECK (typeof(OID) IN ('integer','null') AND OID BETWEEN -2147483648 AND 2147483647),
  NOME        TEXT,
  CODIGO      TEXT,
  EXCLUIDOPOR INTEGER CHECK (typeof(EXCLUIDOPOR) IN ('integer','null') AND EXCLUIDOPOR BETWEEN -2147483648 AND 2147483647),
  EXCLUIDOEM  DATETIME CHECK (datetime(julianday(EXCLUIDOEM)) IS EXCLUIDOEM),
  RAPLICATIVO INTEGER CHECK (typeof(RAPLICATIVO) IN ('integer','null') AND RAPLICATIVO BETWEEN -2147483648 AND 2147483647),
  CID         INTEGER CHECK (typeof(CID) IN ('integer','null') AND CID BETWEEN -2147483648 AND 2147483647)
);
CREATE INDEX excluido_oid ON excluido (OID);

-- Every person; RAZAOSOCIAL is a company's corporate name, empty text for a natural person.
CREATE TABLE pessoa (
  OID           INTEGER PRIMARY KEY CHECK (OID BETWEEN 1 AND 2147483647),
  RAZAOSOCIAL   TEXT,
  IDENTIFICADOR TEXT
);

-- Natural persons (contacts, sellers).
CREATE TABLE pessoafisica (
  OID INTEGER PRIMARY KEY CHECK (OID BETWEEN 1 AND 2147483647)
);

-- Legal persons (companies).
CREATE TABLE pessoajuridica (
  oid INTEGER PRIMARY KEY CHECK (oid BETWEEN 1 AND 2147483647)
);

-- Branches of the organisation tree (items whose children are sellers and other branches).
-- Not one of the tables the operations write; kept beside them and read through filial_r.
CREATE TABLE filial (
  OID INTEGER PRIMARY KEY CHECK (OID BETWEEN 1 AND 2147483647)
);

-- Postal address (an item of class 26) of the item RITEM, in the city RCIDADE.
CREATE TABLE endereco (
  OID         INTEGER PRIMARY KEY CHECK (OID BETWEEN 1 AND 2147483647),
  RITEM       INTEGER CHECK (typeof(RITEM) IN ('integer','null') AND RITEM BETWEEN -2147483648 AND 2147483647),
  RCIDADE     INTEGER CHECK (typeof(RCIDADE) IN ('integer','null') AND RCIDADE BETWEEN -2147483648 AND 2147483647),
  CEP         TEXT,
  BAIRRO      TEXT,
  COMPLEMENTO TEXT,
  NUMERO      TEXT,
  RUA         TEXT,
  REFERENCIA  TEXT
);
CREATE INDEX endereco_ritem ON endereco (RITEM);

-- Communication entry of the item RITEM (no item row of its own): RTIPO is its kind, RENDERECO
-- the object it points at (for RTIPO 1121 the person's login user), VALOR its text.
CREATE TABLE comunicacao (
  OID       INTEGER PRIMARY KEY CHECK (OID BETWEEN 1 AND 2147483647),
  RITEM     INTEGER CHECK (typeof(RITEM) IN ('integer','null') AND RITEM BETWEEN -2147483648 AND 2147483647),
  RTIPO     INTEGER CHECK (typeof(RTIPO) IN ('integer','null') AND RTIPO BETWEEN -2147483648 AND 2147483647),
  RENDERECO INTEGER CHECK (typeof(RENDERECO) IN ('integer','null') AND RENDERECO BETWEEN -2147483648 AND 2147483647),
  VALOR     TEXT
);
CREATE INDEX comunicacao_ritem ON comunicacao (RITEM, RTIPO);
CREATE INDEX comunicacao_rendereco ON comunicacao (RENDERECO);

-- Cities (items of class 19); DDD is the telephone area code as the form sends it.
CREATE TABLE cidade (
  oid        INTEGER PRIMARY KEY CHECK (oid BETWEEN 1 AND 2147483647),
  rprovincia INTEGER CHECK (typeof(rprovincia) IN ('integer','null') AND rprovincia BETWEEN -2147483648 AND 2147483647),
  DDD        TEXT
);

-- Categories, a tree through RSUPER (7 = top level). NOMEINTERNO names the parameters found
-- through the category.
CREATE TABLE categoria (
  OID         INTEGER PRIMARY KEY CHECK (OID BETWEEN 1 AND 2147483647),
  RSUPER      INTEGER CHECK (typeof(RSUPER) IN ('integer','null') AND RSUPER BETWEEN -2147483648 AND 2147483647),
  NOMEINTERNO TEXT
);
CREATE INDEX categoria_rsuper ON categoria (RSUPER);
CREATE INDEX categoria_nomeinterno ON categoria (NOMEINTERNO);

-- Job roles of contacts in their companies (the roles of agrupamento.RPAPEL that cargo_r lists);
-- each role is an item. Kept beside the tables the operations write.
CREATE TABLE cargo (
  OID INTEGER PRIMARY KEY CHECK (OID BETWEEN 1 AND 2147483647)
);

-- Login users (items of class 65 named with the login in upper case); SENHA is the digest.
CREATE TABLE usuario (
  OID            INTEGER PRIMARY KEY CHECK (OID BETWEEN 1 AND 2147483647),
  SENHA          TEXT,
  INICIOVALIDADE DATETIME CHECK (datetime(julianday(INICIOVALIDADE)) IS INICIOVALIDADE)
);

------------------------------------------------------------------------------------------------
-- Links between objects
------------------------------------------------------------------------------------------------

-- Item RITEM is classified under category RCATEGORIA.
CREATE TABLE classificacao (
  OID        INTEGER PRIMARY KEY CHECK (OID BETWEEN 1 AND 2147483647),
  RITEM      INTEGER CHECK (typeof(RITEM) IN ('integer','null') AND RITEM BETWEEN -2147483648 AND 2147483647),
  RCATEGORIA INTEGER CHECK (typeof(RCATEGORIA) IN ('integer','null') AND RCATEGORIA BETWEEN -2147483648 AND 2147483647)
);
CREATE INDEX classificacao_ritem ON classificacao (RITEM, RCATEGORIA);
CREATE INDEX classificacao_rcategoria ON classificacao (RCATEGORIA, RITEM);

-- Item RITEM belongs to group RGRUPO in the role RPAPEL.
CREATE TABLE agrupamento (
  OID    INTEGER PRIMARY KEY CHECK (OID BETWEEN 1 AND 2147483647),
  RPAPEL INTEGER CHECK (typeof(RPAPEL) IN ('integer','null') AND RPAPEL BETWEEN -2147483648 AND 2147483647),
  RGRUPO INTEGER CHECK (typeof(RGRUPO) IN ('integer','null') AND RGRUPO BETWEEN -2147483648 AND 2147483647),
  RITEM  INTEGER CHECK (typeof(RITEM) IN ('integer','null') AND RITEM BETWEEN -2147483648 AND 2147483647)
);
CREATE INDEX agrupamento_rgrupo ON agrupamento (RGRUPO, RITEM);
CREATE INDEX agrupamento_ritem ON agrupamento (RITEM, RPAPEL);

-- Item RITEM uses item RUTILIZADO within the unit RUNIDADE (read through utilizacao_r, for
-- example to find the company in use: RITEM 1, RUNIDADE 10449). Kept beside the tables the
-- operations write.
CREATE TABLE utilizacao (
  OID        INTEGER PRIMARY KEY CHECK (OID BETWEEN 1 AND 2147483647),
  RITEM      INTEGER CHECK (typeof(RITEM) IN ('integer','null') AND RITEM BETWEEN -2147483648 AND 2147483647),
  RUTILIZADO INTEGER CHECK (typeof(RUTILIZADO) IN ('integer','null') AND RUTILIZADO BETWEEN -2147483648 AND 2147483647),
  RUNIDADE   INTEGER CHECK (typeof(RUNIDADE) IN ('integer','null') AND RUNIDADE BETWEEN -2147483648 AND 2147483647)
);
CREATE INDEX utilizacao_ritem ON utilizacao (RITEM, RUNIDADE);
CREATE INDEX utilizacao_rutilizado ON utilizacao (RUTILIZADO);

------------------------------------------------------------------------------------------------
-- Additional values, object lists, labels, sequence numbers
------------------------------------------------------------------------------------------------

-- Definitions of additional values: rtipo the value type (1013 text, 1014/1130/27460 number,
-- 1015 date, 1016 list choice) or, for parameters, the category that names them; valor the
-- label; rlista the object list of the choices (7 = free input); ritem the kind of item (a class
-- id) the definition belongs to; visivel a visibility code.
CREATE TABLE dadoadicional (
  oid     INTEGER PRIMARY KEY CHECK (oid BETWEEN 1 AND 2147483647),
  rtipo   INTEGER CHECK (typeof(rtipo) IN ('integer','null') AND rtipo BETWEEN -2147483648 AND 2147483647),
  valor   TEXT,
  rlista  INTEGER DEFAULT 7 CHECK (typeof(rlista) IN ('integer','null') AND rlista BETWEEN -2147483648 AND 2147483647),
  ritem   INTEGER CHECK (typeof(ritem) IN ('integer','null') AND ritem BETWEEN -2147483648 AND 2147483647),
  visivel INTEGER CHECK (typeof(visivel) IN ('integer','null') AND visivel BETWEEN -2147483648 AND 2147483647)
);
CREATE INDEX dadoadicional_rtipo ON dadoadicional (rtipo);
CREATE INDEX dadoadicional_ritem ON dadoadicional (ritem, visivel);

-- One additional value of item RITEM for definition RDEFINICAO; the column of the definition's
-- type holds it.
CREATE TABLE aditivo (
  OID        INTEGER PRIMARY KEY CHECK (OID BETWEEN 1 AND 2147483647),
  RITEM      INTEGER CHECK (typeof(RITEM) IN ('integer','null') AND RITEM BETWEEN -2147483648 AND 2147483647),
  RDEFINICAO INTEGER CHECK (typeof(RDEFINICAO) IN ('integer','null') AND RDEFINICAO BETWEEN -2147483648 AND 2147483647),
  SVALOR     TEXT,
  NVALOR     FLOAT CHECK (typeof(NVALOR) IN ('integer','real','null')),
  DTVALOR    DATETIME CHECK (datetime(julianday(DTVALOR)) IS DTVALOR),
  LSVALOR    INTEGER CHECK (typeof(LSVALOR) IN ('integer','null') AND LSVALOR BETWEEN -2147483648 AND 2147483647)
);
CREATE INDEX aditivo_ritem ON aditivo (RITEM, RDEFINICAO);
CREATE INDEX aditivo_rdefinicao ON aditivo (RDEFINICAO);

-- Object lists: especificacao is a query returning the columns oid and nome of the entries;
-- rdominio is the list that contains this one (7 = none), read through listadeobjetos_r by the
-- menu access rules.
CREATE TABLE listadeobjetos (
  oid           INTEGER PRIMARY KEY CHECK (oid BETWEEN 1 AND 2147483647),
  especificacao TEXT,
  rdominio      INTEGER NOT NULL DEFAULT 7 CHECK (typeof(rdominio) = 'integer' AND rdominio BETWEEN -2147483648 AND 2147483647)
);

-- Field labels per application: one label per field (controle) and application.
CREATE TABLE rotulo (
  controle    TEXT NOT NULL,
  valor       TEXT,
  raplicativo INTEGER NOT NULL CHECK (typeof(raplicativo) = 'integer' AND raplicativo BETWEEN -2147483648 AND 2147483647),
  PRIMARY KEY (raplicativo, controle)
);

-- Reserved sequence numbers ("##" code "##" number); the unique DESCRICAO makes a number taken.
CREATE TABLE chaveunica (
  OID       INTEGER PRIMARY KEY CHECK (OID BETWEEN 1 AND 2147483647),
  DESCRICAO TEXT NOT NULL UNIQUE
);
-- The code of each row ("##PED##" of "##PED##12": the text without its trailing digits) and its
-- number, so that the largest number of a code is found without reading its rows. The engine
-- answers the libraries' numbering statement through it (nexolum/data/sqlite/numbering.cpp,
-- whose expressions must stay these, letter for letter).
CREATE INDEX chaveunica_numero ON chaveunica (
  rtrim(DESCRICAO, '0123456789'),
  CAST(substr(DESCRICAO, length(rtrim(DESCRICAO, '0123456789')) + 1) AS INTEGER)
);

------------------------------------------------------------------------------------------------
-- OID ranges
------------------------------------------------------------------------------------------------

-- The size of the OID ranges: one row. Read as a 16-bit number by the allocator.
CREATE TABLE controlaoid (
  Delta INTEGER NOT NULL CHECK (typeof(Delta) = 'integer' AND Delta BETWEEN 1 AND 32767)
);

-- The last OID reserved: exactly one row (key 1), advanced only by atualoid. Past the 32-bit
-- range the CHECK refuses the update, so atualoid fails instead of handing out wrapped OIDs.
CREATE TABLE contadoroid (
  chave     INTEGER PRIMARY KEY CHECK (chave = 1),
  ultimooid INTEGER NOT NULL CHECK (typeof(ultimooid) = 'integer' AND ultimooid BETWEEN 1 AND 2147483647)
);
CREATE TRIGGER contadoroid_unico BEFORE DELETE ON contadoroid
BEGIN
  SELECT RAISE(ABORT, 'contadoroid keeps exactly one row');
END;

------------------------------------------------------------------------------------------------
-- Usage sessions
------------------------------------------------------------------------------------------------

-- Usage sessions: SITUACAO 1 while open, the closing reason afterwards.
CREATE TABLE sessaodeuso (
  OID      INTEGER PRIMARY KEY CHECK (OID BETWEEN 1 AND 2147483647),
  INICIO   DATETIME CHECK (datetime(julianday(INICIO)) IS INICIO),
  TERMINO  DATETIME CHECK (datetime(julianday(TERMINO)) IS TERMINO),
  SITUACAO SMALLINT CHECK (typeof(SITUACAO) IN ('integer','null') AND SITUACAO BETWEEN -32768 AND 32767)
);

-- Application sessions: a usage session, an application, a user and a workstation.
CREATE TABLE sessaoaplicativo (
  OID          INTEGER PRIMARY KEY CHECK (OID BETWEEN 1 AND 2147483647),
  RSESSAODEUSO INTEGER CHECK (typeof(RSESSAODEUSO) IN ('integer','null') AND RSESSAODEUSO BETWEEN -2147483648 AND 2147483647),
  RAPLICATIVO  INTEGER CHECK (typeof(RAPLICATIVO) IN ('integer','null') AND RAPLICATIVO BETWEEN -2147483648 AND 2147483647),
  RUSUARIO     INTEGER CHECK (typeof(RUSUARIO) IN ('integer','null') AND RUSUARIO BETWEEN -2147483648 AND 2147483647),
  ESTACAO      TEXT,
  INICIO       DATETIME CHECK (datetime(julianday(INICIO)) IS INICIO),
  TERMINO      DATETIME CHECK (datetime(julianday(TERMINO)) IS TERMINO)
);
CREATE INDEX sessaoaplicativo_rsessaodeuso ON sessaoaplicativo (RSESSAODEUSO);
CREATE INDEX sessaoaplicativo_estacao ON sessaoaplicativo (ESTACAO);

------------------------------------------------------------------------------------------------
-- Access rights and menu options
------------------------------------------------------------------------------------------------

-- The user, group or general entry rusuario has access Acesso (0 = denied, anything else, NULL
-- included, allowed) to the object list rescopo; one right per holder and list.
CREATE TABLE permissao (
  rusuario INTEGER NOT NULL CHECK (typeof(rusuario) = 'integer' AND rusuario BETWEEN -2147483648 AND 2147483647),
  rescopo  INTEGER NOT NULL CHECK (typeof(rescopo) = 'integer' AND rescopo BETWEEN -2147483648 AND 2147483647),
  Acesso   SMALLINT CHECK (typeof(Acesso) IN ('integer','null') AND Acesso BETWEEN -32768 AND 32767),
  PRIMARY KEY (rusuario, rescopo)
);
CREATE INDEX permissao_rescopo ON permissao (rescopo);

-- Menu options, a tree through rEscopo (the id of the parent option; 7 = top level). The ids 1
-- to 7 are reserved (the option ids the menu never deletes, and 7 the top level itself): the
-- first id the database assigns is 8, so no option can become its own parent.
CREATE TABLE TX_Menu (
  id              INTEGER PRIMARY KEY AUTOINCREMENT CHECK (id BETWEEN 1 AND 2147483647),
  Nome            TEXT,
  Link            TEXT,
  rEscopo         INTEGER CHECK (typeof(rEscopo) IN ('integer','null') AND rEscopo BETWEEN -2147483648 AND 2147483647),
  rListadeObjetos INTEGER CHECK (typeof(rListadeObjetos) IN ('integer','null') AND rListadeObjetos BETWEEN -2147483648 AND 2147483647),
  Ordem           SMALLINT CHECK (typeof(Ordem) IN ('integer','null') AND Ordem BETWEEN -32768 AND 32767)
);
CREATE INDEX tx_menu_rescopo ON TX_Menu (rEscopo, Ordem);
INSERT INTO sqlite_sequence (name, seq) VALUES ('TX_Menu', 7);

------------------------------------------------------------------------------------------------
-- CRM
------------------------------------------------------------------------------------------------

-- Sales deals (items of class 16075). rproduto is a crm_produtos.oid (products are numbered
-- within their own table, not in the OID space).
CREATE TABLE crm_pos_negocio (
  Oid             INTEGER PRIMARY KEY CHECK (Oid BETWEEN 1 AND 2147483647),
  rPessoa         INTEGER CHECK (typeof(rPessoa) IN ('integer','null') AND rPessoa BETWEEN -2147483648 AND 2147483647),
  rContato        INTEGER CHECK (typeof(rContato) IN ('integer','null') AND rContato BETWEEN -2147483648 AND 2147483647),
  rVendedor       INTEGER CHECK (typeof(rVendedor) IN ('integer','null') AND rVendedor BETWEEN -2147483648 AND 2147483647),
  DataProvavel    DATETIME CHECK (datetime(julianday(DataProvavel)) IS DataProvavel),
  ValorProvavel   FLOAT CHECK (typeof(ValorProvavel) IN ('integer','real','null')),
  rIndicador      INTEGER CHECK (typeof(rIndicador) IN ('integer','null') AND rIndicador BETWEEN -2147483648 AND 2147483647),
  rproduto        INTEGER CHECK (typeof(rproduto) IN ('integer','null') AND rproduto BETWEEN -2147483648 AND 2147483647),
  Fechamento      DATETIME CHECK (datetime(julianday(Fechamento)) IS Fechamento),
  ValorFechamento FLOAT CHECK (typeof(ValorFechamento) IN ('integer','real','null')),
  rMotivo         INTEGER CHECK (typeof(rMotivo) IN ('integer','null') AND rMotivo BETWEEN -2147483648 AND 2147483647)
);
-- The deals of a company, with the columns the visibility subqueries filter them by: a page's
-- deal list reaches the deals of the companies a seller sees without reading the deal rows.
-- The seller comes last, so that the engine never pairs every company with every seller.
CREATE INDEX crm_pos_negocio_rpessoa ON crm_pos_negocio (rPessoa, Fechamento, ValorFechamento, rMotivo, rVendedor);
CREATE INDEX crm_pos_negocio_rvendedor ON crm_pos_negocio (rVendedor);
CREATE INDEX crm_pos_negocio_rproduto ON crm_pos_negocio (rproduto);

-- Product classes of a deal (no key: a class may be given twice).
CREATE TABLE CRM_CLASSEPRODUTOS_NEGOCIO (
  rNegocio       INTEGER CHECK (typeof(rNegocio) IN ('integer','null') AND rNegocio BETWEEN -2147483648 AND 2147483647),
  rClasseProduto INTEGER CHECK (typeof(rClasseProduto) IN ('integer','null') AND rClasseProduto BETWEEN -2147483648 AND 2147483647)
);
CREATE INDEX crm_classeprodutos_negocio_rnegocio ON CRM_CLASSEPRODUTOS_NEGOCIO (rNegocio);
CREATE INDEX crm_classeprodutos_negocio_rclasse ON CRM_CLASSEPRODUTOS_NEGOCIO (rClasseProduto);

-- Follow-up activities (items of class 16202).
CREATE TABLE crm_atividade (
  OID               INTEGER PRIMARY KEY CHECK (OID BETWEEN 1 AND 2147483647),
  RPESSOA           INTEGER CHECK (typeof(RPESSOA) IN ('integer','null') AND RPESSOA BETWEEN -2147483648 AND 2147483647),
  RNEGOCIOPOSSIVEL  INTEGER CHECK (typeof(RNEGOCIOPOSSIVEL) IN ('integer','null') AND RNEGOCIOPOSSIVEL BETWEEN -2147483648 AND 2147483647),
  RATIVIDADE        INTEGER CHECK (typeof(RATIVIDADE) IN ('integer','null') AND RATIVIDADE BETWEEN -2147483648 AND 2147483647),
  RVENDEDOR         INTEGER CHECK (typeof(RVENDEDOR) IN ('integer','null') AND RVENDEDOR BETWEEN -2147483648 AND 2147483647),
  RCONTATO          INTEGER CHECK (typeof(RCONTATO) IN ('integer','null') AND RCONTATO BETWEEN -2147483648 AND 2147483647),
  DATA              DATETIME CHECK (datetime(julianday(DATA)) IS DATA),
  OBSERVACAO        TEXT,
  PROXIMOCONTATO    DATETIME CHECK (datetime(julianday(PROXIMOCONTATO)) IS PROXIMOCONTATO),
  RPROXIMAATIVIDADE INTEGER CHECK (typeof(RPROXIMAATIVIDADE) IN ('integer','null') AND RPROXIMAATIVIDADE BETWEEN -2147483648 AND 2147483647),
  RPROXIMOVENDEDOR  INTEGER CHECK (typeof(RPROXIMOVENDEDOR) IN ('integer','null') AND RPROXIMOVENDEDOR BETWEEN -2147483648 AND 2147483647)
);
CREATE INDEX crm_atividade_rpessoa ON crm_atividade (RPESSOA);
CREATE INDEX crm_atividade_rnegociopossivel ON crm_atividade (RNEGOCIOPOSSIVEL);

-- Products: no item row; oid is the highest existing one plus 1, numbered within this table.
CREATE TABLE crm_produtos (
  oid  INTEGER PRIMARY KEY CHECK (oid BETWEEN 1 AND 2147483647),
  nome TEXT
);
CREATE INDEX crm_produtos_nome ON crm_produtos (nome);

-- Files attached to the item ritem; id assigned by the database.
CREATE TABLE crm_arquivo (
  id            INTEGER PRIMARY KEY AUTOINCREMENT CHECK (id BETWEEN 1 AND 2147483647),
  dado          BLOB CHECK (typeof(dado) IN ('blob','null')),
  ritem         INTEGER CHECK (typeof(ritem) IN ('integer','null') AND ritem BETWEEN -2147483648 AND 2147483647),
  NOME          TEXT,
  OBSERVACAO    TEXT,
  CRIADOPOR     INTEGER CHECK (typeof(CRIADOPOR) IN ('integer','null') AND CRIADOPOR BETWEEN -2147483648 AND 2147483647),
  CRIADOEM      DATETIME CHECK (datetime(julianday(CRIADOEM)) IS CRIADOEM),
  atualizadopor INTEGER CHECK (typeof(atualizadopor) IN ('integer','null') AND atualizadopor BETWEEN -2147483648 AND 2147483647),
  ATUALIZADOEM  DATETIME CHECK (datetime(julianday(ATUALIZADOEM)) IS ATUALIZADOEM)
);
CREATE INDEX crm_arquivo_ritem ON crm_arquivo (ritem);

-- Earlier versions of attached files: the columns of crm_arquivo, id being the file's id (so
-- several versions may share it).
CREATE TABLE crm_arquivo_hist (
  id            INTEGER CHECK (typeof(id) IN ('integer','null') AND id BETWEEN -2147483648 AND 2147483647),
  dado          BLOB CHECK (typeof(dado) IN ('blob','null')),
  ritem         INTEGER CHECK (typeof(ritem) IN ('integer','null') AND ritem BETWEEN -2147483648 AND 2147483647),
  NOME          TEXT,
  OBSERVACAO    TEXT,
  criadopor     INTEGER CHECK (typeof(criadopor) IN ('integer','null') AND criadopor BETWEEN -2147483648 AND 2147483647),
  CRIADOEM      DATETIME CHECK (datetime(julianday(CRIADOEM)) IS CRIADOEM),
  atualizadopor INTEGER CHECK (typeof(atualizadopor) IN ('integer','null') AND atualizadopor BETWEEN -2147483648 AND 2147483647),
  ATUALIZADOEM  DATETIME CHECK (datetime(julianday(ATUALIZADOEM)) IS ATUALIZADOEM)
);
CREATE INDEX crm_arquivo_hist_id ON crm_arquivo_hist (id);

-- Seller register kept by another application; the libraries only read it, and purges leave it
-- alone.
CREATE TABLE vendedocad (
  codVend   INTEGER PRIMARY KEY CHECK (codVend BETWEEN -2147483648 AND 2147483647),
  senhaven  TEXT,
  nome      TEXT,
  rpessoa   INTEGER CHECK (typeof(rpessoa) IN ('integer','null') AND rpessoa BETWEEN -2147483648 AND 2147483647),
  relaciona TEXT,
  codger    INTEGER CHECK (typeof(codger) IN ('integer','null') AND codger BETWEEN -2147483648 AND 2147483647)
);
CREATE INDEX vendedocad_senhaven ON vendedocad (senhaven);

------------------------------------------------------------------------------------------------
-- Accounting accounts
------------------------------------------------------------------------------------------------

-- Accounting accounts (items of the chart of accounts; the parent account is the item's RESCOPO).
CREATE TABLE contacontabil (
  oid              INTEGER PRIMARY KEY CHECK (oid BETWEEN 1 AND 2147483647),
  hierarquianumero TEXT
);

-- The account RCONTACONTABIL of item RITEM in the chart RPLANODECONTAS for the value source
-- RFONTEDOVALOR and the category RCATEGORIA (7 in either = any): one account per combination.
CREATE TABLE contaassociada (
  RCONTACONTABIL INTEGER NOT NULL CHECK (typeof(RCONTACONTABIL) = 'integer' AND RCONTACONTABIL BETWEEN -2147483648 AND 2147483647),
  RPLANODECONTAS INTEGER NOT NULL CHECK (typeof(RPLANODECONTAS) = 'integer' AND RPLANODECONTAS BETWEEN -2147483648 AND 2147483647),
  RITEM          INTEGER NOT NULL CHECK (typeof(RITEM) = 'integer' AND RITEM BETWEEN -2147483648 AND 2147483647),
  RFONTEDOVALOR  INTEGER NOT NULL CHECK (typeof(RFONTEDOVALOR) = 'integer' AND RFONTEDOVALOR BETWEEN -2147483648 AND 2147483647),
  RCATEGORIA     INTEGER NOT NULL CHECK (typeof(RCATEGORIA) = 'integer' AND RCATEGORIA BETWEEN -2147483648 AND 2147483647),
  PRIMARY KEY (RITEM, RPLANODECONTAS, RFONTEDOVALOR, RCATEGORIA)
);
CREATE INDEX contaassociada_rcontacontabil ON contaassociada (RCONTACONTABIL);

------------------------------------------------------------------------------------------------
-- Stored procedures
------------------------------------------------------------------------------------------------

-- A procedure's body is statements separated by ';', run inside a savepoint. Parameters are
-- named @name; an output parameter takes the column of the same name (without '@') of the row
-- returned by the last statement that returned a row.
CREATE TABLE procedimento (
  nome  TEXT PRIMARY KEY COLLATE NOCASE,
  corpo TEXT NOT NULL
);

-- atualoid: reserves the next OID range and returns its last OID in @novooid. The range size is
-- the Delta of controlaoid (1 when the table is empty, so a call still reserves and its caller
-- can commit). Called inside a write transaction (BEGIN IMMEDIATE), the update and the read are
-- atomic with respect to every other connection and process.
INSERT INTO procedimento (nome, corpo) VALUES ('atualoid',
'UPDATE contadoroid SET ultimooid = ultimooid + COALESCE((SELECT Delta FROM controlaoid LIMIT 1), 1);
SELECT ultimooid AS novooid FROM contadoroid');

------------------------------------------------------------------------------------------------
-- Inserts that bring no OID are refused (the row id would otherwise be made up)
------------------------------------------------------------------------------------------------
-- In a BEFORE INSERT trigger an INTEGER PRIMARY KEY that the statement leaves to the database
-- reads -1, which is never a valid OID (the CHECKs above refuse it too).

CREATE TRIGGER item_requer_oid BEFORE INSERT ON item WHEN NEW.OID = -1
BEGIN SELECT RAISE(ABORT, 'item.OID must be given'); END;
CREATE TRIGGER pessoa_requer_oid BEFORE INSERT ON pessoa WHEN NEW.OID = -1
BEGIN SELECT RAISE(ABORT, 'pessoa.OID must be given'); END;
CREATE TRIGGER pessoafisica_requer_oid BEFORE INSERT ON pessoafisica WHEN NEW.OID = -1
BEGIN SELECT RAISE(ABORT, 'pessoafisica.OID must be given'); END;
CREATE TRIGGER pessoajuridica_requer_oid BEFORE INSERT ON pessoajuridica WHEN NEW.oid = -1
BEGIN SELECT RAISE(ABORT, 'pessoajuridica.oid must be given'); END;
CREATE TRIGGER filial_requer_oid BEFORE INSERT ON filial WHEN NEW.OID = -1
BEGIN SELECT RAISE(ABORT, 'filial.OID must be given'); END;
CREATE TRIGGER endereco_requer_oid BEFORE INSERT ON endereco WHEN NEW.OID = -1
BEGIN SELECT RAISE(ABORT, 'endereco.OID must be given'); END;
CREATE TRIGGER comunicacao_requer_oid BEFORE INSERT ON comunicacao WHEN NEW.OID = -1
BEGIN SELECT RAISE(ABORT, 'comunicacao.OID must be given'); END;
CREATE TRIGGER cidade_requer_oid BEFORE INSERT ON cidade WHEN NEW.oid = -1
BEGIN SELECT RAISE(ABORT, 'cidade.oid must be given'); END;
CREATE TRIGGER categoria_requer_oid BEFORE INSERT ON categoria WHEN NEW.OID = -1
BEGIN SELECT RAISE(ABORT, 'categoria.OID must be given'); END;
CREATE TRIGGER cargo_requer_oid BEFORE INSERT ON cargo WHEN NEW.OID = -1
BEGIN SELECT RAISE(ABORT, 'cargo.OID must be given'); END;
CREATE TRIGGER usuario_requer_oid BEFORE INSERT ON usuario WHEN NEW.OID = -1
BEGIN SELECT RAISE(ABORT, 'usuario.OID must be given'); END;
CREATE TRIGGER classificacao_requer_oid BEFORE INSERT ON classificacao WHEN NEW.OID = -1
BEGIN SELECT RAISE(ABORT, 'classificacao.OID must be given'); END;
CREATE TRIGGER agrupamento_requer_oid BEFORE INSERT ON agrupamento WHEN NEW.OID = -1
BEGIN SELECT RAISE(ABORT, 'agrupamento.OID must be given'); END;
CREATE TRIGGER utilizacao_requer_oid BEFORE INSERT ON utilizacao WHEN NEW.OID = -1
BEGIN SELECT RAISE(ABORT, 'utilizacao.OID must be given'); END;
CREATE TRIGGER dadoadicional_requer_oid BEFORE INSERT ON dadoadicional WHEN NEW.oid = -1
BEGIN SELECT RAISE(ABORT, 'dadoadicional.oid must be given'); END;
CREATE TRIGGER aditivo_requer_oid BEFORE INSERT ON aditivo WHEN NEW.OID = -1
BEGIN SELECT RAISE(ABORT, 'aditivo.OID must be given'); END;
CREATE TRIGGER listadeobjetos_requer_oid BEFORE INSERT ON listadeobjetos WHEN NEW.oid = -1
BEGIN SELECT RAISE(ABORT, 'listadeobjetos.oid must be given'); END;
CREATE TRIGGER chaveunica_requer_oid BEFORE INSERT ON chaveunica WHEN NEW.OID = -1
BEGIN SELECT RAISE(ABORT, 'chaveunica.OID must be given'); END;
CREATE TRIGGER sessaodeuso_requer_oid BEFORE INSERT ON sessaodeuso WHEN NEW.OID = -1
BEGIN SELECT RAISE(ABORT, 'sessaodeuso.OID must be given'); END;
CREATE TRIGGER sessaoaplicativo_requer_oid BEFORE INSERT ON sessaoaplicativo WHEN NEW.OID = -1
BEGIN SELECT RAISE(ABORT, 'sessaoaplicativo.OID must be given'); END;
CREATE TRIGGER crm_pos_negocio_requer_oid BEFORE INSERT ON crm_pos_negocio WHEN NEW.Oid = -1
BEGIN SELECT RAISE(ABORT, 'crm_pos_negocio.Oid must be given'); END;
CREATE TRIGGER crm_atividade_requer_oid BEFORE INSERT ON crm_atividade WHEN NEW.OID = -1
BEGIN SELECT RAISE(ABORT, 'crm_atividade.OID must be given'); END;
CREATE TRIGGER crm_produtos_requer_oid BEFORE INSERT ON crm_produtos WHEN NEW.oid = -1
BEGIN SELECT RAISE(ABORT, 'crm_produtos.oid must be given'); END;
CREATE TRIGGER contacontabil_requer_oid BEFORE INSERT ON contacontabil WHEN NEW.oid = -1
BEGIN SELECT RAISE(ABORT, 'contacontabil.oid must be given'); END;

------------------------------------------------------------------------------------------------
-- Purging an object when its last recycle record goes
------------------------------------------------------------------------------------------------

-- The OIDs of the purge in progress; empty outside one (filled and emptied inside the trigger,
-- so in the deleting statement's own transaction).
CREATE TABLE expurgo (
  OID INTEGER PRIMARY KEY
);

-- Fires when the last excluido row of an OID is removed and that OID has an item row (other
-- than the root 7). The purge:
-- 1. takes the object and the addresses it owns (endereco rows whose RITEM is the object, with
--    their items): an address belongs to exactly one item and goes with it;
-- 2. deletes their item rows and every companion row keyed by their OIDs: pessoa, pessoafisica,
--    pessoajuridica, filial, endereco, cidade, categoria, cargo, usuario, dadoadicional,
--    listadeobjetos, contacontabil, crm_pos_negocio, crm_atividade, and their remaining
--    excluido rows;
-- 3. deletes the link rows that name them in any reference column: agrupamento, classificacao,
--    comunicacao (RITEM, RTIPO or RENDERECO), utilizacao, aditivo (the item, the definition or
--    the chosen entry), CRM_CLASSEPRODUTOS_NEGOCIO, permissao, contaassociada, rotulo (labels of
--    a purged application), and the files attached to them (crm_arquivo, crm_arquivo_hist);
-- 4. re-points the references of the rows that stay:
--    - item.RESCOPO of the children: the purged item's own parent (children move up one level),
--      or 7 when that is missing or purged too; categoria.RSUPER of subcategories likewise;
--    - who-did-it columns (item.CRIADOPOR, item.ATUALIZADOPOR, excluido.EXCLUIDOPOR,
--      crm_arquivo(_hist) CRIADOPOR and atualizadopor): 7, the system user;
--    - "none" columns whose none is 7 (dadoadicional.rlista: free input;
--      listadeobjetos.rdominio: no containing list): 7;
--    - every other optional reference: NULL (deal company, contact, seller, referrer and loss
--      reason; the references of activities; endereco.RCIDADE; cidade.rprovincia;
--      sessaoaplicativo user and application; excluido.RAPLICATIVO; dadoadicional.rtipo;
--      TX_Menu.rListadeObjetos, so the option is governed by no list).
-- Not references to objects, and left alone: class ids (item.CID, excluido.CID,
-- dadoadicional.ritem), product numbers (crm_pos_negocio.rproduto), menu ids (TX_Menu.rEscopo),
-- session ids, and the seller register of the other application (vendedocad).
-- Columns that no index covers are scanned once per table and purge; purges are rare.
CREATE TRIGGER excluido_expurga AFTER DELETE ON excluido
WHEN OLD.OID <> 7
 AND NOT EXISTS (SELECT 1 FROM excluido WHERE OID = OLD.OID)
 AND EXISTS (SELECT 1 FROM item WHERE OID = OLD.OID)
BEGIN
  INSERT OR IGNORE INTO expurgo (OID) VALUES (OLD.OID);
  INSERT OR IGNORE INTO expurgo (OID)
    SELECT e.OID FROM endereco e JOIN item i ON i.OID = e.OID WHERE e.RITEM = OLD.OID AND e.OID <> 7;

  -- Children move up: first those of the object (to its parent), then any left (to the root).
  UPDATE item SET RESCOPO = COALESCE(
      (SELECT p.RESCOPO FROM item p WHERE p.OID = OLD.OID AND p.RESCOPO NOT IN (SELECT OID FROM expurgo)), 7)
    WHERE RESCOPO = OLD.OID AND OID NOT IN (SELECT OID FROM expurgo);
  UPDATE item SET RESCOPO = 7
    WHERE RESCOPO IN (SELECT OID FROM expurgo) AND OID NOT IN (SELECT OID FROM expurgo);
  UPDATE categoria SET RSUPER = COALESCE(
      (SELECT p.RSUPER FROM categoria p WHERE p.OID = OLD.OID AND p.RSUPER NOT IN (SELECT OID FROM expurgo)), 7)
    WHERE RSUPER = OLD.OID AND OID NOT IN (SELECT OID FROM expurgo);
  UPDATE categoria SET RSUPER = 7
    WHERE RSUPER IN (SELECT OID FROM expurgo) AND OID NOT IN (SELECT OID FROM expurgo);

  -- The objects and their companion rows.
  DELETE FROM item WHERE OID IN (SELECT OID FROM expurgo);
  DELETE FROM pessoa WHERE OID IN (SELECT OID FROM expurgo);
  DELETE FROM pessoafisica WHERE OID IN (SELECT OID FROM expurgo);
  DELETE FROM pessoajuridica WHERE oid IN (SELECT OID FROM expurgo);
  DELETE FROM filial WHERE OID IN (SELECT OID FROM expurgo);
  DELETE FROM endereco WHERE OID IN (SELECT OID FROM expurgo);
  DELETE FROM cidade WHERE oid IN (SELECT OID FROM expurgo);
  DELETE FROM categoria WHERE OID IN (SELECT OID FROM expurgo);
  DELETE FROM cargo WHERE OID IN (SELECT OID FROM expurgo);
  DELETE FROM usuario WHERE OID IN (SELECT OID FROM expurgo);
  DELETE FROM dadoadicional WHERE oid IN (SELECT OID FROM expurgo);
  DELETE FROM listadeobjetos WHERE oid IN (SELECT OID FROM expurgo);
  DELETE FROM contacontabil WHERE oid IN (SELECT OID FROM expurgo);
  DELETE FROM crm_pos_negocio WHERE Oid IN (SELECT OID FROM expurgo);
  DELETE FROM crm_atividade WHERE OID IN (SELECT OID FROM expurgo);
  -- Their item rows are gone by now, so removing these records purges nothing further.
  DELETE FROM excluido WHERE OID IN (SELECT OID FROM expurgo);

  -- Link rows that name them.
  DELETE FROM agrupamento WHERE RITEM IN (SELECT OID FROM expurgo);
  DELETE FROM agrupamento WHERE RGRUPO IN (SELECT OID FROM expurgo);
  DELETE FROM agrupamento WHERE RPAPEL IN (SELECT OID FROM expurgo);
  DELETE FROM classificacao WHERE RITEM IN (SELECT OID FROM expurgo);
  DELETE FROM classificacao WHERE RCATEGORIA IN (SELECT OID FROM expurgo);
  DELETE FROM comunicacao WHERE RITEM IN (SELECT OID FROM expurgo);
  DELETE FROM comunicacao WHERE RENDERECO IN (SELECT OID FROM expurgo);
  DELETE FROM comunicacao WHERE RTIPO IN (SELECT OID FROM expurgo);
  DELETE FROM utilizacao WHERE RITEM IN (SELECT OID FROM expurgo);
  DELETE FROM utilizacao WHERE RUTILIZADO IN (SELECT OID FROM expurgo);
  DELETE FROM utilizacao WHERE RUNIDADE IN (SELECT OID FROM expurgo);
  DELETE FROM aditivo WHERE RITEM IN (SELECT OID FROM expurgo);
  DELETE FROM aditivo WHERE RDEFINICAO IN (SELECT OID FROM expurgo);
  DELETE FROM aditivo WHERE LSVALOR IN (SELECT OID FROM expurgo);
  DELETE FROM CRM_CLASSEPRODUTOS_NEGOCIO WHERE rNegocio IN (SELECT OID FROM expurgo);
  DELETE FROM CRM_CLASSEPRODUTOS_NEGOCIO WHERE rClasseProduto IN (SELECT OID FROM expurgo);
  DELETE FROM permissao WHERE rusuario IN (SELECT OID FROM expurgo);
  DELETE FROM permissao WHERE rescopo IN (SELECT OID FROM expurgo);
  DELETE FROM contaassociada WHERE RITEM IN (SELECT OID FROM expurgo)
    OR RCONTACONTABIL IN (SELECT OID FROM expurgo) OR RPLANODECONTAS IN (SELECT OID FROM expurgo)
    OR RFONTEDOVALOR IN (SELECT OID FROM expurgo) OR RCATEGORIA IN (SELECT OID FROM expurgo);
  DELETE FROM rotulo WHERE raplicativo IN (SELECT OID FROM expurgo);
  DELETE FROM crm_arquivo WHERE ritem IN (SELECT OID FROM expurgo);
  DELETE FROM crm_arquivo_hist WHERE ritem IN (SELECT OID FROM expurgo);

  -- References of the rows that stay.
  UPDATE item SET
      CRIADOPOR = CASE WHEN CRIADOPOR IN (SELECT OID FROM expurgo) THEN 7 ELSE CRIADOPOR END,
      ATUALIZADOPOR = CASE WHEN ATUALIZADOPOR IN (SELECT OID FROM expurgo) THEN 7 ELSE ATUALIZADOPOR END
    WHERE CRIADOPOR IN (SELECT OID FROM expurgo) OR ATUALIZADOPOR IN (SELECT OID FROM expurgo);
  UPDATE excluido SET
      EXCLUIDOPOR = CASE WHEN EXCLUIDOPOR IN (SELECT OID FROM expurgo) THEN 7 ELSE EXCLUIDOPOR END,
      RAPLICATIVO = CASE WHEN RAPLICATIVO IN (SELECT OID FROM expurgo) THEN NULL ELSE RAPLICATIVO END
    WHERE EXCLUIDOPOR IN (SELECT OID FROM expurgo) OR RAPLICATIVO IN (SELECT OID FROM expurgo);
  UPDATE crm_arquivo SET
      CRIADOPOR = CASE WHEN CRIADOPOR IN (SELECT OID FROM expurgo) THEN 7 ELSE CRIADOPOR END,
      atualizadopor = CASE WHEN atualizadopor IN (SELECT OID FROM expurgo) THEN 7 ELSE atualizadopor END
    WHERE CRIADOPOR IN (SELECT OID FROM expurgo) OR atualizadopor IN (SELECT OID FROM expurgo);
  UPDATE crm_arquivo_hist SET
      criadopor = CASE WHEN criadopor IN (SELECT OID FROM expurgo) THEN 7 ELSE criadopor END,
      atualizadopor = CASE WHEN atualizadopor IN (SELECT OID FROM expurgo) THEN 7 ELSE atualizadopor END
    WHERE criadopor IN (SELECT OID FROM expurgo) OR atualizadopor IN (SELECT OID FROM expurgo);
  UPDATE dadoadicional SET
      rtipo = CASE WHEN rtipo IN (SELECT OID FROM expurgo) THEN NULL ELSE rtipo END,
      rlista = CASE WHEN rlista IN (SELECT OID FROM expurgo) THEN 7 ELSE rlista END
    WHERE rtipo IN (SELECT OID FROM expurgo) OR rlista IN (SELECT OID FROM expurgo);
  UPDATE listadeobjetos SET rdominio = 7 WHERE rdominio IN (SELECT OID FROM expurgo);
  UPDATE TX_Menu SET rListadeObjetos = NULL WHERE rListadeObjetos IN (SELECT OID FROM expurgo);
  UPDATE endereco SET RCIDADE = NULL WHERE RCIDADE IN (SELECT OID FROM expurgo);
  UPDATE cidade SET rprovincia = NULL WHERE rprovincia IN (SELECT OID FROM expurgo);
  UPDATE sessaoaplicativo SET
      RAPLICATIVO = CASE WHEN RAPLICATIVO IN (SELECT OID FROM expurgo) THEN NULL ELSE RAPLICATIVO END,
      RUSUARIO = CASE WHEN RUSUARIO IN (SELECT OID FROM expurgo) THEN NULL ELSE RUSUARIO END
    WHERE RAPLICATIVO IN (SELECT OID FROM expurgo) OR RUSUARIO IN (SELECT OID FROM expurgo);
  UPDATE crm_pos_negocio SET
      rPessoa = CASE WHEN rPessoa IN (SELECT OID FROM expurgo) THEN NULL ELSE rPessoa END,
      rContato = CASE WHEN rContato IN (SELECT OID FROM expurgo) THEN NULL ELSE rContato END,
      rVendedor = CASE WHEN rVendedor IN (SELECT OID FROM expurgo) THEN NULL ELSE rVendedor END,
      rIndicador = CASE WHEN rIndicador IN (SELECT OID FROM expurgo) THEN NULL ELSE rIndicador END,
      rMotivo = CASE WHEN rMotivo IN (SELECT OID FROM expurgo) THEN NULL ELSE rMotivo END
    WHERE rPessoa IN (SELECT OID FROM expurgo) OR rContato IN (SELECT OID FROM expurgo)
       OR rVendedor IN (SELECT OID FROM expurgo) OR rIndicador IN (SELECT OID FROM expurgo)
       OR rMotivo IN (SELECT OID FROM expurgo);
  UPDATE crm_atividade SET
      RPESSOA = CASE WHEN RPESSOA IN (SELECT OID FROM expurgo) THEN NULL ELSE RPESSOA END,
      RNEGOCIOPOSSIVEL = CASE WHEN RNEGOCIOPOSSIVEL IN (SELECT OID FROM expurgo) THEN NULL ELSE RNEGOCIOPOSSIVEL END,
      RATIVIDADE = CASE WHEN RATIVIDADE IN (SELECT OID FROM expurgo) THEN NULL ELSE RATIVIDADE END,
      RVENDEDOR = CASE WHEN RVENDEDOR IN (SELECT OID FROM expurgo) THEN NULL ELSE RVENDEDOR END,
      RCONTATO = CASE WHEN RCONTATO IN (SELECT OID FROM expurgo) THEN NULL ELSE RCONTATO END,
      RPROXIMAATIVIDADE = CASE WHEN RPROXIMAATIVIDADE IN (SELECT OID FROM expurgo) THEN NULL ELSE RPROXIMAATIVIDADE END,
      RPROXIMOVENDEDOR = CASE WHEN RPROXIMOVENDEDOR IN (SELECT OID FROM expurgo) THEN NULL ELSE RPROXIMOVENDEDOR END
    WHERE RPESSOA IN (SELECT OID FROM expurgo) OR RNEGOCIOPOSSIVEL IN (SELECT OID FROM expurgo)
       OR RATIVIDADE IN (SELECT OID FROM expurgo) OR RVENDEDOR IN (SELECT OID FROM expurgo)
       OR RCONTATO IN (SELECT OID FROM expurgo) OR RPROXIMAATIVIDADE IN (SELECT OID FROM expurgo)
       OR RPROXIMOVENDEDOR IN (SELECT OID FROM expurgo);

  DELETE FROM expurgo;
END;

-- The views follow from schema/views.sql and the fixed rows from schema/fixed_rows.sql, appended
-- when the script is built in.
