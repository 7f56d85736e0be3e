/*
 * Fills a test database with a small fixed set of linked rows, sent as one script through
 * exec_sql. The item rows come first, and the tables for persons, users, branches, categories,
 * lists and accounts reuse their OIDs, so one OID followed across tables gives a whole object.
 */
#include "tests/support/schema_worlds.h"

namespace nexolum::testing {

void build_views_world(const TestDatabase& db) {
  // The rows differ on purpose-built edges: 200002 and 200003 have names that differ only in case,
  // 200004 is a comunicacao with an empty VALOR while 200007 has one filled, and 200005 has none.
  // Account 200014 has 200013 as its RESCOPO, matching the numbers 1.1 and 1.
  exec_sql(db, R"(
    INSERT INTO item (OID, CID, RESCOPO, NOME) VALUES
      (200001, 46, 7, 'ACME'), (200002, 45, 7, 'Ana'), (200003, 65, 26736, 'ANA'),
      (200005, 45, 7, 'Bruno'), (200006, 45, 7, 'Carla'), (200008, 50, 7, 'Filial Sul'),
      (200009, 3, 7, 'Gerente'), (200010, 2, 46, 'Atacado'), (200011, 50, 7, 'Lista A'),
      (200012, 50, 7, 'Lista B'), (200013, 50, 7, 'Ativo'), (200014, 50, 200013, 'Caixa');
    INSERT INTO pessoa (OID, RAZAOSOCIAL) VALUES
      (200001, 'Acme Indústria SA'), (200002, ''), (200005, ''), (200006, '');
    INSERT INTO pessoajuridica (oid) VALUES (200001);
    INSERT INTO pessoafisica (OID) VALUES (200002), (200005), (200006);
    INSERT INTO usuario (OID, SENHA) VALUES (200003, 'D1');
    INSERT INTO comunicacao (OID, RITEM, RTIPO, RENDERECO, VALOR) VALUES
      (200004, 200002, 1121, 200003, ''), (200007, 200006, 1122, 200003, '5555-1234');
    INSERT INTO filial (OID) VALUES (200008);
    INSERT INTO cargo (OID) VALUES (200009);
    INSERT INTO categoria (OID, RSUPER, NOMEINTERNO) VALUES (200010, 46, 'ATACADO');
    INSERT INTO listadeobjetos (oid, especificacao) VALUES (200011, 'select oid, nome from item_r');
    INSERT INTO listadeobjetos (oid, especificacao, rdominio) VALUES (200012, 'select 1 oid, 2 nome', 200011);
    INSERT INTO contacontabil (oid, hierarquianumero) VALUES (200013, '1'), (200014, '1.1');
    INSERT INTO contaassociada VALUES (200014, 200015, 200001, 7, 12493);
    INSERT INTO utilizacao (OID, RITEM, RUTILIZADO, RUNIDADE) VALUES (200016, 1, 200001, 10449);
  )");
}

}  // namespace nexolum::testing
