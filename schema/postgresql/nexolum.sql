-- The object store on a PostgreSQL server: tables, views, triggers, the function atualoid and the
-- fixed rows. Run once, in one transaction, on an empty database whose encoding is UTF8 and whose
-- LC_CTYPE maps accented letters (C.UTF-8 or a UTF-8 locale), so that upper() and lower() map
-- every letter, and whose LC_COLLATE is C.UTF-8 (or C) for the order the embedded engine gives.
--
-- Conventions of the whole script
-- * Names are written without quotes, so the server keeps them in lower case and every statement
--   reaches them whatever letter case it writes (OID, oid, Oid); result columns come back in
--   lower case, and the libraries find fields without regard to case.
-- * Declared types say what a column holds: integer = 32-bit integer, smallint = 16-bit integer,
--   text = text, timestamp(0) = date and time to the second, double precision = number
--   (fractions allowed), bytea = bytes. The server refuses what a type refuses (a text that is
--   no number, a date that does not exist, an integer out of range).
-- * A single OID key is the primary key; OIDs are positive 32-bit numbers handed out by
--   atualoid or fixed below; the database never makes one up (the key has no default, so an
--   insert that brings no OID is refused).
-- * Keys the database assigns (tx_menu.id, crm_arquivo.id) are identity columns: never reused. A
--   row written with a key of its own moves the identity past it (trigger identidade_alem), as
--   on the embedded engine, so a key the database assigns later is always a new one.
-- * Reference columns (names beginning with r, and the who-did-it columns) hold OIDs. 7 means
--   none or the root. There are no foreign-key constraints: the operations write links to objects
--   that they do not check, and the recycle trigger below keeps references sound on purges.
-- * Text comparisons are exact (case-sensitive); the operations upper-case where they mean to
--   ignore case.
-- * text + text concatenates, as the statements of the libraries write it.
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

CREATE OPERATOR + (LEFTARG = text, RIGHTARG = text, FUNCTION = textcat);

-- The functions that the libraries' statements call once adapted from the SQL Server dialect
-- (GETDATE(), CONVERT(INTEGER, x), DATEPART(unit, x)), with the results of their SQL Server
-- counterparts: the local time to the second; reals truncated toward zero, texts of blanks, a
-- sign and digits (a blank text is 0), and an error for any other text or a value beyond 32
-- bits; the part of a date as a whole number.
CREATE FUNCTION nexolum_getdate() RETURNS timestamp LANGUAGE sql STABLE AS $$
  SELECT date_trunc('second', LOCALTIMESTAMP)
$$;
CREATE FUNCTION nexolum_to_integer(value integer) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT value
$$;
CREATE FUNCTION nexolum_to_integer(value double precision) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT CAST(trunc(value) AS integer)
$$;
CREATE FUNCTION nexolum_to_integer(value numeric) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT CAST(trunc(value) AS integer)
$$;
CREATE FUNCTION nexolum_to_integer(value text) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT CASE WHEN btrim(value, ' ') IN ('', '+', '-') THEN 0 ELSE CAST(btrim(value, ' ') AS integer) END
$$;
CREATE FUNCTION nexolum_datepart(unit text, moment timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT CAST(trunc(date_part(unit, moment)) AS integer)
$$;
-- LEFT(x, n) of bytes, as SQL Server's: the first n bytes (the server's own left() takes texts).
CREATE FUNCTION left(value bytea, n integer) RETURNS bytea LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT substring(value FROM 1 FOR n)
$$;

------------------------------------------------------------------------------------------------
-- Items and their companion tables
------------------------------------------------------------------------------------------------

-- Every business object. RESCOPO is the parent in the item tree (7 = the root; NULL only for the
-- root itself). EXCLUIDO is the flag written at creation; the bin is the table excluido.
CREATE TABLE item (
  OID           integer PRIMARY KEY CHECK (OID >= 1),
  CID           integer,
  RESCOPO       integer DEFAULT 7,
  NOME          text,
  CODIGO        text,
  OBSERVACAO    text,
  CRIADOPOR     integer,
  CRIADOEM      timestamp(0),
  ATUALIZADOPOR integer,
  ATUALIZADOEM  timestamp(0),
  EXCLUIDO      smallint DEFAULT 0
);
CREATE INDEX item_rescopo ON item (RESCOPO);
CREATE INDEX item_nome ON item (NOME);
-- The duplicate-name lookups compare upper(NOME) = upper(?), the letter case left aside.
CREATE INDEX item_nome_upper ON item (upper(NOME));
CREATE INDEX item_criadopor ON item (CRIADOPOR);

-- Recycle records: one row per recorded deletion, several per OID possible. No key of its own.
CREATE TABLE excluido (
  OID         integer,
  NOME        text,
  CODIGO      text,
  EXCLUIDOPOR integer,
  EXCLUIDOEM  timestamp(0),
  RAPLICATIVO integer,
  CID         integer
);
CREATE INDEX excluido_oid ON excluido (OID);

-- Every person; RAZAOSOCIAL is a company's corporate name, empty text for a natural person.
CREATE TABLE pessoa (
  OID           integer PRIMARY KEY CHECK (OID >= 1),
  RAZAOSOCIAL   text,
  IDENTIFICADOR text
);

-- Natural persons (contacts, sellers).
CREATE TABLE pessoafisica (
  OID integer PRIMARY KEY CHECK (OID >= 1)
);

-- Legal persons (companies).
CREATE TABLE pessoajuridica (
  oid integer PRIMARY KEY CHECK (oid >= 1)
);

-- Branches of the organisation tree (items whose children are sellers and other branches).
-- Not one of the tables the operations write; kept beside them and read through filial_r.
CREATE TABLE filial (
  OID integer PRIMARY KEY CHECK (OID >= 1)
);

-- Postal address (an item of class 26) of the item RITEM, in the city RCIDADE.
CREATE TABLE endereco (
  OID         integer PRIMARY KEY CHECK (OID >= 1),
  RITEM       integer,
  RCIDADE     integer,
  CEP         text,
  BAIRRO      text,
  COMPLEMENTO text,
  NUMERO      text,
  RUA         text,
  REFERENCIA  text
);
CREATE INDEX endereco_ritem ON endereco (RITEM);
CREATE INDEX endereco_rcidade ON endereco (RCIDADE);

-- Communication entry of the item RITEM (no item row of its own): RTIPO is its kind, RENDERECO
-- the object it points at (for RTIPO 1121 the person's login user), VALOR its text.
CREATE TABLE comunicacao (
  OID       integer PRIMARY KEY CHECK (OID >= 1),
  RITEM     integer,
  RTIPO     integer,
  RENDERECO integer,
  VALOR     text
);
CREATE INDEX comunicacao_ritem ON comunicacao (RITEM, RTIPO);
CREATE INDEX comunicacao_rendereco ON comunicacao (RENDERECO);

-- Cities (items of class 19); DDD is the telephone area code as the form sends it.
CREATE TABLE cidade (
  oid        integer PRIMARY KEY CHECK (oid >= 1),
  rprovincia integer,
  DDD        text
);

-- Categories, a tree through RSUPER (7 = top level). NOMEINTERNO names the parameters found
-- through the category.
CREATE TABLE categoria (
  OID         integer PRIMARY KEY CHECK (OID >= 1),
  RSUPER      integer,
  NOMEINTERNO text
);
CREATE INDEX categoria_rsuper ON categoria (RSUPER);
CREATE INDEX categoria_nomeinterno ON categoria (NOMEINTERNO);

-- Job roles of contacts in their companies (the roles of agrupamento.RPAPEL that cargo_r lists);
-- each role is an item. Kept beside the tables the operations write.
CREATE TABLE cargo (
  OID integer PRIMARY KEY CHECK (OID >= 1)
);

-- Login users (items of class 65 named with the login in upper case); SENHA is the digest.
CREATE TABLE usuario (
  OID            integer PRIMARY KEY CHECK (OID >= 1),
  SENHA          text,
  INICIOVALIDADE timestamp(0)
);

------------------------------------------------------------------------------------------------
-- Links between objects
------------------------------------------------------------------------------------------------

-- Item RITEM is classified under category RCATEGORIA.
CREATE TABLE classificacao (
  OID        integer PRIMARY KEY CHECK (OID >= 1),
  RITEM      integer,
  RCATEGORIA integer
);
CREATE INDEX classificacao_ritem ON classificacao (RITEM, RCATEGORIA);
CREATE INDEX classificacao_rcategoria ON classificacao (RCATEGORIA, RITEM);

-- Item RITEM belongs to group RGRUPO in the role RPAPEL.
CREATE TABLE agrupamento (
  OID    integer PRIMARY KEY CHECK (OID >= 1),
  RPAPEL integer,
  RGRUPO integer,
  RITEM  integer
);
CREATE INDEX agrupamento_rgrupo ON agrupamento (RGRUPO, RITEM);
CREATE INDEX agrupamento_ritem ON agrupamento (RITEM, RPAPEL);

-- Item RITEM uses item RUTILIZADO within the unit RUNIDADE (read through utilizacao_r, for
-- example to find the company in use: RITEM 1, RUNIDADE 10449). Kept beside the tables the
-- operations write.
CREATE TABLE utilizacao (
  OID        integer PRIMARY KEY CHECK (OID >= 1),
  RITEM      integer,
  RUTILIZADO integer,
  RUNIDADE   integer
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
  oid     integer PRIMARY KEY CHECK (oid >= 1),
  rtipo   integer,
  valor   text,
  rlista  integer DEFAULT 7,
  ritem   integer,
  visivel integer
);
CREATE INDEX dadoadicional_rtipo ON dadoadicional (rtipo);
CREATE INDEX dadoadicional_ritem ON dadoadicional (ritem, visivel);

-- One additional value of item RITEM for definition RDEFINICAO; the column of the definition's
-- type holds it.
CREATE TABLE aditivo (
  OID        integer PRIMARY KEY CHECK (OID >= 1),
  RITEM      integer,
  RDEFINICAO integer,
  SVALOR     text,
  NVALOR     double precision,
  DTVALOR    timestamp(0),
  LSVALOR    integer
);
CREATE INDEX aditivo_ritem ON aditivo (RITEM, RDEFINICAO);
CREATE INDEX aditivo_rdefinicao ON aditivo (RDEFINICAO);
CREATE INDEX aditivo_lsvalor ON aditivo (LSVALOR);

-- Object lists: especificacao is a query returning the columns oid and nome of the entries;
-- rdominio is the list that contains this one (7 = none), read through listadeobjetos_r by the
-- menu access rules.
CREATE TABLE listadeobjetos (
  oid           integer PRIMARY KEY CHECK (oid >= 1),
  especificacao text,
  rdominio      integer NOT NULL DEFAULT 7
);

-- Field labels per application: one label per field (controle) and application.
CREATE TABLE rotulo (
  controle    text NOT NULL,
  valor       text,
  raplicativo integer NOT NULL,
  PRIMARY KEY (raplicativo, controle)
);

-- Reserved sequence numbers ("##" code "##" number); the unique DESCRICAO makes a number taken.
-- The next number of a code is read over the range of its DESCRICAO values, which the unique
-- index (in the database's C collation) serves as written.
CREATE TABLE chaveunica (
  OID       integer PRIMARY KEY CHECK (OID >= 1),
  DESCRICAO text NOT NULL UNIQUE
);

------------------------------------------------------------------------------------------------
-- OID ranges
------------------------------------------------------------------------------------------------

-- The size of the OID ranges: one row. Read as a 16-bit number by the allocator.
CREATE TABLE controlaoid (
  Delta integer NOT NULL CHECK (Delta BETWEEN 1 AND 32767)
);

-- The last OID reserved: exactly one row (key 1), advanced only by atualoid. The counter is kept
-- wider than an OID so that a range past the 32-bit OIDs is refused by the CHECK (a constraint
-- error) instead of overflowing the addition.
CREATE TABLE contadoroid (
  chave     integer PRIMARY KEY CHECK (chave = 1),
  ultimooid bigint NOT NULL CHECK (ultimooid BETWEEN 1 AND 2147483647)
);
CREATE FUNCTION contadoroid_unico() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  RAISE EXCEPTION 'contadoroid keeps exactly one row' USING ERRCODE = 'integrity_constraint_violation';
END
$$;
CREATE TRIGGER contadoroid_unico BEFORE DELETE ON contadoroid
  FOR EACH ROW EXECUTE FUNCTION contadoroid_unico();
CREATE TRIGGER contadoroid_unico_truncate BEFORE TRUNCATE ON contadoroid
  FOR EACH STATEMENT EXECUTE FUNCTION contadoroid_unico();

-- atualoid: reserves the next OID range and returns its last OID in novooid. The range size is
-- the Delta of controlaoid (1 when the table is empty, so a call still reserves and its caller
-- can commit). The update locks the counter's row until the caller's transaction ends, so
-- concurrent callers on other connections and processes wait for it, and each then adds its
-- range to the value the previous one committed: no two ranges overlap, none is skipped.
CREATE FUNCTION atualoid(OUT novooid integer) LANGUAGE sql VOLATILE AS $$
  UPDATE contadoroid
     SET ultimooid = ultimooid + COALESCE((SELECT Delta FROM controlaoid LIMIT 1), 1)
   WHERE chave = 1
  RETURNING CAST(ultimooid AS integer);
$$;

------------------------------------------------------------------------------------------------
-- Usage sessions
------------------------------------------------------------------------------------------------

-- Usage sessions: SITUACAO 1 while open, the closing reason afterwards.
CREATE TABLE sessaodeuso (
  OID      integer PRIMARY KEY CHECK (OID >= 1),
  INICIO   timestamp(0),
  TERMINO  timestamp(0),
  SITUACAO smallint
);

-- Application sessions: a usage session, an application, a user and a workstation.
CREATE TABLE sessaoaplicativo (
  OID          integer PRIMARY KEY CHECK (OID >= 1),
  RSESSAODEUSO integer,
  RAPLICATIVO  integer,
  RUSUARIO     integer,
  ESTACAO      text,
  INICIO       timestamp(0),
  TERMINO      timestamp(0)
);
CREATE INDEX sessaoaplicativo_rsessaodeuso ON sessaoaplicativo (RSESSAODEUSO);
CREATE INDEX sessaoaplicativo_estacao ON sessaoaplicativo (ESTACAO);

------------------------------------------------------------------------------------------------
-- Access rights and menu options
------------------------------------------------------------------------------------------------

-- The user, group or general entry rusuario has access Acesso (0 = denied, anything else, NULL
-- included, allowed) to the object list rescopo; one right per holder and list.
CREATE TABLE permissao (
  rusuario integer NOT NULL,
  rescopo  integer NOT NULL,
  Acesso   smallint,
  PRIMARY KEY (rusuario, rescopo)
);
CREATE INDEX permissao_rescopo ON permissao (rescopo);

-- Menu options, a tree through rEscopo (the id of the parent option; 7 = top level). The ids 1
-- to 7 are reserved (the option ids the menu never deletes, and 7 the top level itself): the
-- first id the database assigns is 8, so no option can become its own parent.
CREATE TABLE TX_Menu (
  id              integer GENERATED BY DEFAULT AS IDENTITY (START WITH 8) PRIMARY KEY CHECK (id >= 1),
  Nome            text,
  Link            text,
  rEscopo         integer,
  rListadeObjetos integer,
  Ordem           smallint
);
CREATE INDEX tx_menu_rescopo ON TX_Menu (rEscopo, Ordem);

-- After a row written with an id of its own, the identity of its table hands out ids past it.
CREATE FUNCTION identidade_alem() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  sequencia regclass := pg_get_serial_sequence(TG_TABLE_NAME, 'id')::regclass;
  ultimo bigint;
BEGIN
  SELECT COALESCE(pg_sequence_last_value(sequencia), seqstart - 1) INTO ultimo FROM pg_sequence WHERE seqrelid = sequencia;
  IF NEW.id > ultimo THEN
    PERFORM setval(sequencia, NEW.id);
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER tx_menu_identidade AFTER INSERT ON TX_Menu FOR EACH ROW EXECUTE FUNCTION identidade_alem();

------------------------------------------------------------------------------------------------
-- CRM
------------------------------------------------------------------------------------------------

-- Sales deals (items of class 16075). rproduto is a crm_produtos.oid (products are numbered
-- within their own table, not in the OID space).
CREATE TABLE crm_pos_negocio (
  Oid             integer PRIMARY KEY CHECK (Oid >= 1),
  rPessoa         integer,
  rContato        integer,
  rVendedor       integer,
  DataProvavel    timestamp(0),
  ValorProvavel   double precision,
  rIndicador      integer,
  rproduto        integer,
  Fechamento      timestamp(0),
  ValorFechamento double precision,
  rMotivo         integer
);
-- The deals of a company, with the columns the visibility subqueries filter them by, the seller
-- last.
CREATE INDEX crm_pos_negocio_rpessoa ON crm_pos_negocio (rPessoa, Fechamento, ValorFechamento, rMotivo, rVendedor);
CREATE INDEX crm_pos_negocio_rvendedor ON crm_pos_negocio (rVendedor);
CREATE INDEX crm_pos_negocio_rproduto ON crm_pos_negocio (rproduto);

-- Product classes of a deal (no key: a class may be given twice).
CREATE TABLE CRM_CLASSEPRODUTOS_NEGOCIO (
  rNegocio       integer,
  rClasseProduto integer
);
CREATE INDEX crm_classeprodutos_negocio_rnegocio ON CRM_CLASSEPRODUTOS_NEGOCIO (rNegocio);
CREATE INDEX crm_classeprodutos_negocio_rclasse ON CRM_CLASSEPRODUTOS_NEGOCIO (rClasseProduto);

-- Follow-up activities (items of class 16202).
CREATE TABLE crm_atividade (
  OID               integer PRIMARY KEY CHECK (OID >= 1),
  RPESSOA           integer,
  RNEGOCIOPOSSIVEL  integer,
  RATIVIDADE        integer,
  RVENDEDOR         integer,
  RCONTATO          integer,
  DATA              timestamp(0),
  OBSERVACAO        text,
  PROXIMOCONTATO    timestamp(0),
  RPROXIMAATIVIDADE integer,
  RPROXIMOVENDEDOR  integer
);
CREATE INDEX crm_atividade_rpessoa ON crm_atividade (RPESSOA);
CREATE INDEX crm_atividade_rnegociopossivel ON crm_atividade (RNEGOCIOPOSSIVEL);

-- Products: no item row; oid is the highest existing one plus 1, numbered within this table.
CREATE TABLE crm_produtos (
  oid  integer PRIMARY KEY CHECK (oid >= 1),
  nome text
);
CREATE INDEX crm_produtos_nome ON crm_produtos (nome);

-- Files attached to the item ritem; id assigned by the database.
CREATE TABLE crm_arquivo (
  id            integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY CHECK (id >= 1),
  dado          bytea,
  ritem         integer,
  NOME          text,
  OBSERVACAO    text,
  CRIADOPOR     integer,
  CRIADOEM      timestamp(0),
  atualizadopor integer,
  ATUALIZADOEM  timestamp(0)
);
CREATE INDEX crm_arquivo_ritem ON crm_arquivo (ritem);
CREATE TRIGGER crm_arquivo_identidade AFTER INSERT ON crm_arquivo FOR EACH ROW EXECUTE FUNCTION identidade_alem();

-- Earlier versions of attached files: the columns of crm_arquivo, id being the file's id (so
-- several versions may share it).
CREATE TABLE crm_arquivo_hist (
  id            integer,
  dado          bytea,
  ritem         integer,
  NOME          text,
  OBSERVACAO    text,
  criadopor     integer,
  CRIADOEM      timestamp(0),
  atualizadopor integer,
  ATUALIZADOEM  timestamp(0)
);
CREATE INDEX crm_arquivo_hist_id ON crm_arquivo_hist (id);
CREATE INDEX crm_arquivo_hist_ritem ON crm_arquivo_hist (ritem);

-- Seller register kept by another application; the libraries only read it, and purges leave it
-- alone.
CREATE TABLE vendedocad (
  codVend   integer PRIMARY KEY,
  senhaven  text,
  nome      text,
  rpessoa   integer,
  relaciona text,
  codger    integer
);
CREATE INDEX vendedocad_senhaven ON vendedocad (senhaven);

------------------------------------------------------------------------------------------------
-- Accounting accounts
------------------------------------------------------------------------------------------------

-- Accounting accounts (items of the chart of accounts; the parent account is the item's RESCOPO).
CREATE TABLE contacontabil (
  oid              integer PRIMARY KEY CHECK (oid >= 1),
  hierarquianumero text
);

-- The account RCONTACONTABIL of item RITEM in the chart RPLANODECONTAS for the value source
-- RFONTEDOVALOR and the category RCATEGORIA (7 in either = any): one account per combination.
CREATE TABLE contaassociada (
  RCONTACONTABIL integer NOT NULL,
  RPLANODECONTAS integer NOT NULL,
  RITEM          integer NOT NULL,
  RFONTEDOVALOR  integer NOT NULL,
  RCATEGORIA     integer NOT NULL,
  PRIMARY KEY (RITEM, RPLANODECONTAS, RFONTEDOVALOR, RCATEGORIA)
);
CREATE INDEX contaassociada_rcontacontabil ON contaassociada (RCONTACONTABIL);

------------------------------------------------------------------------------------------------
-- Purging an object when its last recycle record goes
------------------------------------------------------------------------------------------------

-- Fires after an excluido row is removed, once the deleting statement has removed all of its
-- rows, when no excluido row of that OID is left and the OID has an item row (other than the
-- root 7). The purge:
-- 1. takes the object and the addresses it owns (endereco rows whose RITEM is the object, with
--    their items): an address belongs to exactly one item and goes with it;
-- 2. deletes their item rows and every companion row keyed by their OIDs: pessoa, pessoafisica,
--    pessoajuridica, filial, endereco, cidade, categoria, cargo, usuario, dadoadicional,
--    listadeobjetos, contacontabil, crm_pos_negocio, crm_atividade, and their remaining
--    excluido rows (their items are gone by then, so removing those records purges nothing
--    further);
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
CREATE FUNCTION excluido_expurga() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  alvo integer[];  -- the OIDs of this purge
BEGIN
  IF OLD.OID IS NULL OR OLD.OID = 7
     OR EXISTS (SELECT 1 FROM excluido WHERE OID = OLD.OID)
     OR NOT EXISTS (SELECT 1 FROM item WHERE OID = OLD.OID) THEN
    RETURN NULL;
  END IF;
  alvo := ARRAY[OLD.OID] || ARRAY(
    SELECT e.OID FROM endereco e JOIN item i ON i.OID = e.OID
     WHERE e.RITEM = OLD.OID AND e.OID <> 7 AND e.OID <> OLD.OID);

  -- Children move up: first those of the object (to its parent), then any left (to the root).
  UPDATE item SET RESCOPO = COALESCE(
      (SELECT p.RESCOPO FROM item p WHERE p.OID = OLD.OID AND p.RESCOPO <> ALL (alvo)), 7)
    WHERE RESCOPO = OLD.OID AND OID <> ALL (alvo);
  UPDATE item SET RESCOPO = 7 WHERE RESCOPO = ANY (alvo) AND OID <> ALL (alvo);
  UPDATE categoria SET RSUPER = COALESCE(
      (SELECT p.RSUPER FROM categoria p WHERE p.OID = OLD.OID AND p.RSUPER <> ALL (alvo)), 7)
    WHERE RSUPER = OLD.OID AND OID <> ALL (alvo);
  UPDATE categoria SET RSUPER = 7 WHERE RSUPER = ANY (alvo) AND OID <> ALL (alvo);

  -- The objects and their companion rows.
  DELETE FROM item WHERE OID = ANY (alvo);
  DELETE FROM pessoa WHERE OID = ANY (alvo);
  DELETE FROM pessoafisica WHERE OID = ANY (alvo);
  DELETE FROM pessoajuridica WHERE oid = ANY (alvo);
  DELETE FROM filial WHERE OID = ANY (alvo);
  DELETE FROM endereco WHERE OID = ANY (alvo);
  DELETE FROM cidade WHERE oid = ANY (alvo);
  DELETE FROM categoria WHERE OID = ANY (alvo);
  DELETE FROM cargo WHERE OID = ANY (alvo);
  DELETE FROM usuario WHERE OID = ANY (alvo);
  DELETE FROM dadoadicional WHERE oid = ANY (alvo);
  DELETE FROM listadeobjetos WHERE oid = ANY (alvo);
  DELETE FROM contacontabil WHERE oid = ANY (alvo);
  DELETE FROM crm_pos_negocio WHERE Oid = ANY (alvo);
  DELETE FROM crm_atividade WHERE OID = ANY (alvo);
  DELETE FROM excluido WHERE OID = ANY (alvo);

  -- Link rows that name them.
  DELETE FROM agrupamento WHERE RITEM = ANY (alvo) OR RGRUPO = ANY (alvo) OR RPAPEL = ANY (alvo);
  DELETE FROM classificacao WHERE RITEM = ANY (alvo) OR RCATEGORIA = ANY (alvo);
  DELETE FROM comunicacao WHERE RITEM = ANY (alvo) OR RENDERECO = ANY (alvo) OR RTIPO = ANY (alvo);
  DELETE FROM utilizacao WHERE RITEM = ANY (alvo) OR RUTILIZADO = ANY (alvo) OR RUNIDADE = ANY (alvo);
  DELETE FROM aditivo WHERE RITEM = ANY (alvo) OR RDEFINICAO = ANY (alvo) OR LSVALOR = ANY (alvo);
  DELETE FROM CRM_CLASSEPRODUTOS_NEGOCIO WHERE rNegocio = ANY (alvo) OR rClasseProduto = ANY (alvo);
  DELETE FROM permissao WHERE rusuario = ANY (alvo) OR rescopo = ANY (alvo);
  DELETE FROM contaassociada WHERE RITEM = ANY (alvo) OR RCONTACONTABIL = ANY (alvo)
    OR RPLANODECONTAS = ANY (alvo) OR RFONTEDOVALOR = ANY (alvo) OR RCATEGORIA = ANY (alvo);
  DELETE FROM rotulo WHERE raplicativo = ANY (alvo);
  DELETE FROM crm_arquivo WHERE ritem = ANY (alvo);
  DELETE FROM crm_arquivo_hist WHERE ritem = ANY (alvo);

  -- References of the rows that stay.
  UPDATE item SET
      CRIADOPOR = CASE WHEN CRIADOPOR = ANY (alvo) THEN 7 ELSE CRIADOPOR END,
      ATUALIZADOPOR = CASE WHEN ATUALIZADOPOR = ANY (alvo) THEN 7 ELSE ATUALIZADOPOR END
    WHERE CRIADOPOR = ANY (alvo) OR ATUALIZADOPOR = ANY (alvo);
  UPDATE excluido SET
      EXCLUIDOPOR = CASE WHEN EXCLUIDOPOR = ANY (alvo) THEN 7 ELSE EXCLUIDOPOR END,
      RAPLICATIVO = CASE WHEN RAPLICATIVO = ANY (alvo) THEN NULL ELSE RAPLICATIVO END
    WHERE EXCLUIDOPOR = ANY (alvo) OR RAPLICATIVO = ANY (alvo);
  UPDATE crm_arquivo SET
      CRIADOPOR = CASE WHEN CRIADOPOR = ANY (alvo) THEN 7 ELSE CRIADOPOR END,
      atualizadopor = CASE WHEN atualizadopor = ANY (alvo) THEN 7 ELSE atualizadopor END
    WHERE CRIADOPOR = ANY (alvo) OR atualizadopor = ANY (alvo);
  UPDATE crm_arquivo_hist SET
      criadopor = CASE WHEN criadopor = ANY (alvo) THEN 7 ELSE criadopor END,
      atualizadopor = CASE WHEN atualizadopor = ANY (alvo) THEN 7 ELSE atualizadopor END
    WHERE criadopor = ANY (alvo) OR atualizadopor = ANY (alvo);
  UPDATE dadoadicional SET
      rtipo = CASE WHEN rtipo = ANY (alvo) THEN NULL ELSE rtipo END,
      rlista = CASE WHEN rlista = ANY (alvo) THEN 7 ELSE rlista END
    WHERE rtipo = ANY (alvo) OR rlista = ANY (alvo);
  UPDATE listadeobjetos SET rdominio = 7 WHERE rdominio = ANY (alvo);
  UPDATE TX_Menu SET rListadeObjetos = NULL WHERE rListadeObjetos = ANY (alvo);
  UPDATE endereco SET RCIDADE = NULL WHERE RCIDADE = ANY (alvo);
  UPDATE cidade SET rprovincia = NULL WHERE rprovincia = ANY (alvo);
  UPDATE sessaoaplicativo SET
      RAPLICATIVO = CASE WHEN RAPLICATIVO = ANY (alvo) THEN NULL ELSE RAPLICATIVO END,
      RUSUARIO = CASE WHEN RUSUARIO = ANY (alvo) THEN NULL ELSE RUSUARIO END
    WHERE RAPLICATIVO = ANY (alvo) OR RUSUARIO = ANY (alvo);
  UPDATE crm_pos_negocio SET
      rPessoa = CASE WHEN rPessoa = ANY (alvo) THEN NULL ELSE rPessoa END,
      rContato = CASE WHEN rContato = ANY (alvo) THEN NULL ELSE rContato END,
      rVendedor = CASE WHEN rVendedor = ANY (alvo) THEN NULL ELSE rVendedor END,
      rIndicador = CASE WHEN rIndicador = ANY (alvo) THEN NULL ELSE rIndicador END,
      rMotivo = CASE WHEN rMotivo = ANY (alvo) THEN NULL ELSE rMotivo END
    WHERE rPessoa = ANY (alvo) OR rContato = ANY (alvo) OR rVendedor = ANY (alvo)
       OR rIndicador = ANY (alvo) OR rMotivo = ANY (alvo);
  UPDATE crm_atividade SET
      RPESSOA = CASE WHEN RPESSOA = ANY (alvo) THEN NULL ELSE RPESSOA END,
      RNEGOCIOPOSSIVEL = CASE WHEN RNEGOCIOPOSSIVEL = ANY (alvo) THEN NULL ELSE RNEGOCIOPOSSIVEL END,
      RATIVIDADE = CASE WHEN RATIVIDADE = ANY (alvo) THEN NULL ELSE RATIVIDADE END,
      RVENDEDOR = CASE WHEN RVENDEDOR = ANY (alvo) THEN NULL ELSE RVENDEDOR END,
      RCONTATO = CASE WHEN RCONTATO = ANY (alvo) THEN NULL ELSE RCONTATO END,
      RPROXIMAATIVIDADE = CASE WHEN RPROXIMAATIVIDADE = ANY (alvo) THEN NULL ELSE RPROXIMAATIVIDADE END,
      RPROXIMOVENDEDOR = CASE WHEN RPROXIMOVENDEDOR = ANY (alvo) THEN NULL ELSE RPROXIMOVENDEDOR END
    WHERE RPESSOA = ANY (alvo) OR RNEGOCIOPOSSIVEL = ANY (alvo) OR RATIVIDADE = ANY (alvo)
       OR RVENDEDOR = ANY (alvo) OR RCONTATO = ANY (alvo) OR RPROXIMAATIVIDADE = ANY (alvo)
       OR RPROXIMOVENDEDOR = ANY (alvo);
  RETURN NULL;
END
$$;
CREATE TRIGGER excluido_expurga AFTER DELETE ON excluido
  FOR EACH ROW EXECUTE FUNCTION excluido_expurga();

-- The views follow from schema/views.sql and the fixed rows from schema/fixed_rows.sql, appended
-- when the script is built in.
