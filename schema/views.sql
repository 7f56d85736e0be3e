-- The views that every engine shares, appended to each engine's script after its tables and
-- triggers, before the fixed rows.

------------------------------------------------------------------------------------------------
-- Views (read only). Each leaves out the objects in the recycle bin (an excluido row with their
-- OID); those that name an object's kind take the objects whose item row and companion row both
-- exist, with the item's name.
------------------------------------------------------------------------------------------------

-- item_r: every item not in the bin, with all its columns.
CREATE VIEW item_r AS
  SELECT i.OID, i.CID, i.RESCOPO, i.NOME, i.CODIGO, i.OBSERVACAO, i.CRIADOPOR, i.CRIADOEM,
         i.ATUALIZADOPOR, i.ATUALIZADOEM, i.EXCLUIDO
    FROM item i
   WHERE NOT EXISTS (SELECT 1 FROM excluido x WHERE x.OID = i.OID);

-- categoria_r: the categories with their item's name (nome), parent (rsuper) and internal name.
CREATE VIEW categoria_r AS
  SELECT c.OID, i.NOME, c.RSUPER, c.NOMEINTERNO
    FROM categoria c JOIN item i ON i.OID = c.OID
   WHERE NOT EXISTS (SELECT 1 FROM excluido x WHERE x.OID = c.OID);

-- usuario_r: the login users with their item's name (the login) as nome, and senha.
CREATE VIEW usuario_r AS
  SELECT u.OID, i.NOME, u.SENHA, u.INICIOVALIDADE
    FROM usuario u JOIN item i ON i.OID = u.OID
   WHERE NOT EXISTS (SELECT 1 FROM excluido x WHERE x.OID = u.OID);

-- usuario_v: the same users (the log-in reads this name).
CREATE VIEW usuario_v AS
  SELECT OID, NOME, SENHA, INICIOVALIDADE FROM usuario_r;

-- pessoa_r: every person (natural or legal) with the item's name.
CREATE VIEW pessoa_r AS
  SELECT p.OID, i.NOME, p.RAZAOSOCIAL, p.IDENTIFICADOR
    FROM pessoa p JOIN item i ON i.OID = p.OID
   WHERE NOT EXISTS (SELECT 1 FROM excluido x WHERE x.OID = p.OID);

-- PessoaJuridica_r: the companies (legal persons) with the item's name and, when written, the
-- corporate name.
CREATE VIEW PessoaJuridica_r AS
  SELECT j.oid, i.NOME, p.RAZAOSOCIAL
    FROM pessoajuridica j JOIN item i ON i.OID = j.oid LEFT JOIN pessoa p ON p.OID = j.oid
   WHERE NOT EXISTS (SELECT 1 FROM excluido x WHERE x.OID = j.oid);

-- vendedor_r: the persons who are sellers, that is, linked by a comunicacao row of RTIPO 1121
-- (RITEM = the person, RENDERECO = the user) to a login user who is not in the bin either.
CREATE VIEW vendedor_r AS
  SELECT p.OID, i.NOME
    FROM pessoa p JOIN item i ON i.OID = p.OID
   WHERE NOT EXISTS (SELECT 1 FROM excluido x WHERE x.OID = p.OID)
     AND EXISTS (SELECT 1 FROM comunicacao c JOIN usuario_r u ON u.OID = c.RENDERECO
                  WHERE c.RITEM = p.OID AND c.RTIPO = 1121);

-- filial_r: the branches of the organisation tree.
CREATE VIEW filial_r AS
  SELECT f.OID, i.NOME
    FROM filial f JOIN item i ON i.OID = f.OID
   WHERE NOT EXISTS (SELECT 1 FROM excluido x WHERE x.OID = f.OID);

-- cargo_r: the job roles of contacts (agrupamento.RPAPEL between a company and a contact).
CREATE VIEW cargo_r AS
  SELECT c.OID, i.NOME
    FROM cargo c JOIN item i ON i.OID = c.OID
   WHERE NOT EXISTS (SELECT 1 FROM excluido x WHERE x.OID = c.OID);

-- listadeobjetos_r: every object list with the list that contains it (rdominio; 7 = none).
CREATE VIEW listadeobjetos_r AS
  SELECT l.oid, l.rdominio, l.especificacao
    FROM listadeobjetos l
   WHERE NOT EXISTS (SELECT 1 FROM excluido x WHERE x.OID = l.oid);

-- contacontabil_r: the accounting accounts; RESCOPO is the account item's scope, that is, the
-- parent account in the chart.
CREATE VIEW contacontabil_r AS
  SELECT c.oid AS OID, i.RESCOPO, i.NOME, c.hierarquianumero
    FROM contacontabil c JOIN item i ON i.OID = c.oid
   WHERE NOT EXISTS (SELECT 1 FROM excluido x WHERE x.OID = c.oid);

-- contaassociada_r: the account associations whose account and item are not in the bin.
CREATE VIEW contaassociada_r AS
  SELECT a.RCONTACONTABIL, a.RPLANODECONTAS, a.RITEM, a.RFONTEDOVALOR, a.RCATEGORIA
    FROM contaassociada a
   WHERE NOT EXISTS (SELECT 1 FROM excluido x WHERE x.OID = a.RCONTACONTABIL)
     AND NOT EXISTS (SELECT 1 FROM excluido x WHERE x.OID = a.RITEM);

-- utilizacao_r: the usage links (RITEM uses RUTILIZADO within RUNIDADE) whose link row, user
-- and used item are not in the bin.
CREATE VIEW utilizacao_r AS
  SELECT u.OID, u.RITEM, u.RUTILIZADO, u.RUNIDADE
    FROM utilizacao u
   WHERE NOT EXISTS (SELECT 1 FROM excluido x WHERE x.OID = u.OID)
     AND NOT EXISTS (SELECT 1 FROM excluido x WHERE x.OID = u.RITEM)
     AND NOT EXISTS (SELECT 1 FROM excluido x WHERE x.OID = u.RUTILIZADO);

