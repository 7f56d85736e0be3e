-- The fixed rows of a new database, the same on every engine. The build appends this file to
-- each engine's script (schema/CMakeLists.txt), so it runs last, in the same transaction.

------------------------------------------------------------------------------------------------
-- Fixed rows
------------------------------------------------------------------------------------------------
-- Class ids (item.CID) of the fixed objects, besides those of the business objects (18 user
-- group, 19 city, 26 address, 45 natural person, 46 company, 65 login user, 16075 deal, 16202
-- activity): 1 the general entry, 7 the root, 2 category, 3 role, 4 application, 5 definition of
-- an additional value, 6 communication type.

-- The OID range counter starts well above every fixed OID. Ranges hold 1000 OIDs: a reservation
-- costs two new connections and a commit, and what a thread leaves unused of its last range is
-- a small loss in the 32-bit space.
INSERT INTO contadoroid (chave, ultimooid) VALUES (1, 100000);
INSERT INTO controlaoid (Delta) VALUES (1000);

INSERT INTO item (OID, CID, RESCOPO, NOME, CODIGO, OBSERVACAO, CRIADOPOR, CRIADOEM, ATUALIZADOPOR, ATUALIZADOEM, EXCLUIDO) VALUES
  -- The root of the item tree, "none" in references, and the system user (who never logs in).
  (7, 7, NULL, 'SISTEMA', '', 'Raiz da árvore de itens e usuário do sistema', 7, '2000-01-01 00:00:00', 7, '2000-01-01 00:00:00', 0),
  -- The general entry: its access rights apply to everybody; default item of parameters.
  (1, 1, 7, 'Geral', '', 'Entrada geral: direitos de todos e parâmetros padrão', 7, '2000-01-01 00:00:00', 7, '2000-01-01 00:00:00', 0),
  -- The group of all CRM login users; scope of their user items.
  (26736, 18, 7, 'Usuários do CRM', '', 'Todos os usuários que entram no CRM', 7, '2000-01-01 00:00:00', 7, '2000-01-01 00:00:00', 0),
  -- Root category of company classifications (its first-level categories have OIDs above 100000).
  (46, 2, 7, 'Empresas', '', 'Raiz das classificações de empresas', 7, '2000-01-01 00:00:00', 7, '2000-01-01 00:00:00', 0),
  -- Category of contacts.
  (1000, 2, 7, 'Contato', '', 'Classificação dos contatos', 7, '2000-01-01 00:00:00', 7, '2000-01-01 00:00:00', 0),
  -- Category of addresses.
  (1066, 2, 7, 'Endereço', '', 'Classificação dos endereços', 7, '2000-01-01 00:00:00', 7, '2000-01-01 00:00:00', 0),
  -- Customer companies (below 46; the classification tree offers only OIDs above 100000).
  (2121, 2, 46, 'Cliente', '', 'Empresas clientes', 7, '2000-01-01 00:00:00', 7, '2000-01-01 00:00:00', 0),
  -- Prospect companies.
  (2127, 2, 46, 'Prospect', '', 'Empresas em prospecção', 7, '2000-01-01 00:00:00', 7, '2000-01-01 00:00:00', 0),
  -- Super-category under which every user group is registered.
  (26210, 2, 7, 'Grupos de usuários', '', 'Categoria dos grupos de usuários', 7, '2000-01-01 00:00:00', 7, '2000-01-01 00:00:00', 0),
  -- Communication type: link from a person (RITEM) to the person's login user (RENDERECO).
  (1121, 6, 7, 'Usuário do sistema', '', 'Liga a pessoa ao seu usuário', 7, '2000-01-01 00:00:00', 7, '2000-01-01 00:00:00', 0),
  -- Role of a person's membership in a user group (role 7, the root, is a login user's
  -- membership in the group of all CRM users).
  (26735, 3, 7, 'Membro do grupo', '', 'Papel de uma pessoa num grupo de usuários', 7, '2000-01-01 00:00:00', 7, '2000-01-01 00:00:00', 0),
  -- The CRM application.
  (20090, 4, 7, 'CRM', '', 'Aplicativo de relacionamento com clientes', 7, '2000-01-01 00:00:00', 7, '2000-01-01 00:00:00', 0),
  -- The birth-date definition (an additional value of natural persons).
  (16353, 5, 7, 'Data de nascimento', '', 'Definição do aditivo de data de nascimento', 7, '2000-01-01 00:00:00', 7, '2000-01-01 00:00:00', 0);

INSERT INTO categoria (OID, RSUPER, NOMEINTERNO) VALUES
  (46, 7, 'EMPRESA'),
  (1000, 7, 'CONTATO'),
  (1066, 7, 'ENDERECO'),
  (2121, 46, 'CLIENTE'),
  (2127, 46, 'PROSPECT'),
  (26210, 7, 'GRUPOUSUARIOS');

-- The birth date: type 1015 (date), free input, for natural persons (class 45), visible.
INSERT INTO dadoadicional (oid, rtipo, valor, rlista, ritem, visivel) VALUES
  (16353, 1015, 'Data de nascimento', 7, 45, 1);
