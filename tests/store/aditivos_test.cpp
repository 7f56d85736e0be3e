// Additional values, parameters, field labels and item names.
#include "store_fixture.h"

namespace nexolum::testing {
namespace {

// Checks how typed values attached to items are written to aditivo, rewritten, and read back as
// parameters, and how field labels and item names are fetched. The type of a definition in
// dadoadicional picks which of four value columns is used, and the other three must stay null.
// Calls go through page.base inside on_new_thread, and the tests then look at the tables directly
// with SQL. Failures are judged by error number, by the source naming the method, and often by the
// rows left behind.
constexpr const char* kCriarMessage =
    "O parêmetro CRIAR_SE_NAO_HOUVER foi configurado como FALSO e não foi encontrado o aditivo para edição.";

// Definitions 801 (text), 802 (number), 803 (date), 804 (list entry), 805 (unknown type: text).
class Aditivos : public ::testing::Test {
 protected:
  void SetUp() override {
    // The rtipo of each definition decides the column: 1013 to 1016 have their own mapping, while
    // 1017 has none and falls back to text.
    exec_sql(db, "INSERT INTO dadoadicional (oid, rtipo, valor, rlista, ritem, visivel) VALUES"
                 " (801, 1013, 'Texto', 7, 45, 1), (802, 1014, 'Valor', 7, 45, 1), (803, 1015, 'Data', 7, 45, 1),"
                 " (804, 1016, 'Lista', 7, 45, 1), (805, 1017, 'Outro', 7, 45, 1)");
  }
  // "SVALOR|NVALOR|DTVALOR|LSVALOR" of the item's values of a definition, null columns as NULL.
  std::string values(int32_t item, int32_t definicao) {
    // Texts come back in quotes, so a null column shows as NULL and cannot be mistaken for a
    // stored text.
    return quoted_row(db,
                      "SELECT SVALOR, NVALOR, DTVALOR, LSVALOR FROM aditivo WHERE RITEM = " + std::to_string(item) +
                          " AND RDEFINICAO = " + std::to_string(definicao),
                      "|");
  }
  TestDatabase db;
};

TEST(TipoAditivo, ColumnOfEachType) {
  auto base = make_cmain()->CBase();
  // Three types share NVALOR. An unlisted type, zero or a negative number gives SVALOR instead of
  // an error.
  const std::pair<int32_t, const char*> cases[] = {{1013, "SVALOR"},  {1014, "NVALOR"}, {1015, "DTVALOR"},
                                                   {1016, "LSVALOR"}, {1130, "NVALOR"}, {27460, "NVALOR"},
                                                   {1017, "SVALOR"},  {0, "SVALOR"},    {-1, "SVALOR"}};
  for (const auto& [tipo, column] : cases) EXPECT_EQ(base->tipo_aditivo(tipo), column) << tipo;
}

TEST_F(Aditivos, CadastrarFillsOnlyTheColumnOfTheType) {
  on_new_thread(db, [&](Page& page) {
    EXPECT_TRUE(page.base->cadastrar_aditivo(10, 801, Variant("abc")));
    // Text numbers follow the Brazilian form, with points for thousands and a comma for decimals,
    // so '1.234,5' is stored as 1234.5.
    EXPECT_TRUE(page.base->cadastrar_aditivo(10, 802, Variant("1.234,5")));
    EXPECT_TRUE(page.base->cadastrar_aditivo(10, 803, Variant("25/12/2023")));
    EXPECT_TRUE(page.base->cadastrar_aditivo(10, 804, Variant(int32_t{4711})));
    // With an unknown type the number 3.5 goes to the text column, written with a decimal comma as
    // '3,5'.
    EXPECT_TRUE(page.base->cadastrar_aditivo(10, 805, Variant(3.5)));
    EXPECT_EQ(values(10, 801), "'abc'|NULL|NULL|NULL");
    EXPECT_EQ(values(10, 802), "NULL|1234.5|NULL|NULL") << "number column";
    EXPECT_EQ(values(10, 803), "NULL|NULL|'2023-12-25 00:00:00'|NULL");
    EXPECT_EQ(values(10, 804), "NULL|NULL|NULL|4711");
    EXPECT_EQ(values(10, 805), "'3,5'|NULL|NULL|NULL");
    // Each value row has an OID of its own; a second call adds a second row.
    EXPECT_TRUE(page.base->cadastrar_aditivo(10, 801, Variant("abc")));
    EXPECT_EQ(count_rows(db, "aditivo WHERE RITEM = 10 AND RDEFINICAO = 801"), 2);
    // Five definitions plus the repeated 801 make six rows, and six distinct OIDs show that none
    // is reused.
    EXPECT_EQ(count_rows(db, "(SELECT DISTINCT OID FROM aditivo) t"), 6);
  });
}

TEST_F(Aditivos, AMissingDefinitionIsRefused) {
  on_new_thread(db, [&](Page& page) {
    // Both methods must refuse definition 999 with the same number and text; only the source tells
    // which one was called.
    for (const char* operation : {"cadastrar_aditivo", "alterar_aditivo"}) {
      ComError e = raised([&] {
        if (std::string(operation) == "cadastrar_aditivo") {
          page.base->cadastrar_aditivo(10, 999, Variant("x"));
        } else {
          page.base->alterar_aditivo(10, 999, Variant("x"));
        }
      });
      EXPECT_EQ(e.number(), err::kBusinessRule);
      EXPECT_EQ(e.source(), std::string("Nexolum.Base.") + operation);
      EXPECT_EQ(e.description(), "Aditivo inexistente.");
      // The text is also left in gMensagem of the current module, not only in the thrown error.
      EXPECT_EQ(Module::current()->gMensagem(), "Aditivo inexistente.");
    }
    EXPECT_EQ(count_rows(db, "aditivo"), 0);
  });
}

TEST_F(Aditivos, AValueTheColumnCannotHoldSavesNoRow) {
  on_new_thread(db, [&](Page& page) {
    // Item 11 has a row only for definition 802. For 803 and 804 alterar_aditivo would have to
    // create one, so the loop covers both a failed rewrite and a failed creation.
    exec_sql(db, "INSERT INTO aditivo (OID, RITEM, RDEFINICAO, NVALOR) VALUES (70, 11, 802, 5)");
    const std::pair<int32_t, Variant> cases[] = {{802, Variant("doze")}, {803, Variant("amanhã")}, {804, Variant("x")}};
    for (const auto& [definicao, dado] : cases) {
      ComError e = raised([&] { page.base->cadastrar_aditivo(10, definicao, dado); });
      EXPECT_EQ(e.number(), err::kTypeMismatch);
      EXPECT_EQ(e.source(), "Nexolum.Base.cadastrar_aditivo");
      e = raised([&] { page.base->alterar_aditivo(11, definicao, dado); });
      EXPECT_EQ(e.number(), err::kTypeMismatch);
      EXPECT_EQ(e.source(), "Nexolum.Base.alterar_aditivo");
    }
    EXPECT_EQ(count_rows(db, "aditivo"), 1);
    // The stored 5 survives the failed change to 'doze', so a refused value neither clears the old
    // one nor moves it to the text column.
    EXPECT_EQ(count_rows(db, "aditivo WHERE OID = 70 AND NVALOR = 5 AND SVALOR IS NULL"), 1);
  });
}

TEST_F(Aditivos, AlterarRewritesTheFirstRowInPlace) {
  on_new_thread(db, [&](Page& page) {
    // Two rows share the item and the definition, to show that only one of them, OID 71, is
    // rewritten and the other keeps its text.
    exec_sql(db, "INSERT INTO aditivo (OID, RITEM, RDEFINICAO, SVALOR) VALUES (71, 12, 802, 'velho');"
                 "INSERT INTO aditivo (OID, RITEM, RDEFINICAO, SVALOR) VALUES (72, 12, 802, 'outro')");
    // The definition says number now: the old text column is nulled, the number column filled.
    EXPECT_TRUE(page.base->alterar_aditivo(12, 802, Variant("7,25")));
    EXPECT_EQ(quoted_row(db, "SELECT SVALOR, NVALOR FROM aditivo WHERE OID = 71", "|"), "NULL|7.25");
    EXPECT_EQ(query_text(db, "SELECT SVALOR FROM aditivo WHERE OID = 72"), "outro");
    EXPECT_EQ(count_rows(db, "aditivo"), 2);
  });
}

TEST_F(Aditivos, AlterarCreatesTheRowOnlyWhenAllowed) {
  on_new_thread(db, [&](Page& page) {
    // The last argument forbids creation, so a missing row is a business error. The call further
    // down leaves it out and gets the row created.
    ComError e = raised([&] { page.base->alterar_aditivo(13, 803, Variant("01/02/2024"), false); });
    EXPECT_EQ(e.number(), err::kBusinessRule);
    EXPECT_EQ(e.source(), "Nexolum.Base.alterar_aditivo");
    EXPECT_EQ(e.description(), kCriarMessage);
    EXPECT_EQ(Module::current()->gMensagem(), kCriarMessage);
    EXPECT_EQ(count_rows(db, "aditivo"), 0);

    EXPECT_TRUE(page.base->alterar_aditivo(13, 803, Variant("01/02/2024")));
    // Read day first, 01/02/2024 is 1 February.
    EXPECT_EQ(values(13, 803), "NULL|NULL|'2024-02-01 00:00:00'|NULL");
    EXPECT_GT(std::stoi(query_text(db, "SELECT OID FROM aditivo WHERE RITEM = 13")), 0);
  });
}

// Parameters: categoria 3001 'PRAZO' is the type of definition 901; the value lives on item 1
// and, for some names, on item 20.
class Parametros : public Aditivos {
 protected:
  void SetUp() override {
    // This override replaces the base SetUp, so it has to be called explicitly for definitions 801
    // to 805 to exist as well.
    Aditivos::SetUp();
    // A parameter is found by following its name in categoria to a definition of that type, and
    // from there to the aditivo row of the item. Row 91 fills both the text and the date column,
    // so the tests can tell which one was read.
    exec_sql(db, "INSERT INTO categoria (OID, RSUPER, NOMEINTERNO) VALUES (3001, 7, 'PRAZO'), (3002, 7, 'INÍCIO');"
                 "INSERT INTO dadoadicional (oid, rtipo, valor, rlista, ritem, visivel) VALUES (901, 3001, 'Prazo', 7, 1, 1),"
                 " (902, 3002, 'Início', 7, 1, 1);"
                 "INSERT INTO aditivo (OID, RITEM, RDEFINICAO, SVALOR, DTVALOR) VALUES"
                 " (91, 1, 901, '  30  ', '2024-01-31 00:00:00'), (92, 20, 901, '45', NULL), (93, 1, 902, NULL, NULL)");
  }
};

TEST_F(Parametros, ValuesOfTheItemOrOfItemOne) {
  on_new_thread(db, [&](Page& page) {
    // The stored text is '  30  '; the blanks around it are removed.
    EXPECT_EQ(page.base->fObterValorParametro("PRAZO"), "30");
    EXPECT_EQ(page.base->fObterValorParametro("prazo", 20), "45");
    // Item 21 has no value of its own, so the one on item 1 is used. Item 20 above has one, and 45
    // wins over 30.
    EXPECT_EQ(page.base->fObterValorParametro("Prazo", 21), "30");
    // "D" selects the date column and formats it day first. The letter case matters here, unlike
    // in the name: "d" on the next line still gives the text.
    EXPECT_EQ(page.base->fObterValorParametro("PRAZO", 1, "D"), "31/01/2024");
    EXPECT_EQ(page.base->fObterValorParametro("PRAZO", 1, "d"), "30");
    EXPECT_EQ(page.base->fObterValorParametro("NADA"), "");
    // A name with quotes and wildcards is a value, never part of the statement.
    EXPECT_EQ(page.base->fObterValorParametro("X' OR '1'='1"), "");
    // Used as a LIKE pattern, the underscore would match the O of PRAZO and return 30.
    EXPECT_EQ(page.base->fObterValorParametro("PRAZ_"), "");
  });
}

TEST_F(Parametros, ANullValueFailsWithInvalidUseOfNull) {
  on_new_thread(db, [&](Page& page) {
    // Row 93 exists but its SVALOR is null, which is an error, while an unknown name gives empty
    // text. The lower-case name also has to find 'INÍCIO', accent included.
    ComError e = raised([&] { page.base->fObterValorParametro("início"); });
    EXPECT_EQ(e.number(), err::kInvalidUseOfNull);
    EXPECT_EQ(e.source(), "Nexolum.Base.fObterValorParametro");
  });
}

TEST_F(Aditivos, LabelsAndItemNames) {
  on_new_thread(db, [&](Page& page) {
    exec_sql(db, "INSERT INTO rotulo (controle, valor, raplicativo) VALUES ('txtNome', 'Nome', 20090),"
                 " ('txtCep', 'CEP', 20090), ('x', 'y', 1);"
                 "INSERT INTO item (OID, CID, NOME) VALUES (6001, 45, 'Ana'), (6002, 45, NULL)");
    db::RecordsetRef rs = page.base->fObterRotuloCpo(20090);
    int rows = 0;
    for (; !rs->IsEOF(); rs->MoveNext()) {
      ++rows;
      EXPECT_FALSE(to_text(rs->Field("controle")).empty());
      EXPECT_FALSE(to_text(rs->Field("valor")).empty());
    }
    rs->Close();
    // The third label belongs to application 1, so only two of the three rows come back for 20090.
    EXPECT_EQ(rows, 2);

    EXPECT_EQ(page.base->fObterNomeItem(6001), "Ana");
    // An item that does not exist gets a placeholder name, while 6002, which exists with a null
    // name, raises an error.
    EXPECT_EQ(page.base->fObterNomeItem(6003), "(Indeterminado)");
    ComError e = raised([&] { page.base->fObterNomeItem(6002); });
    EXPECT_EQ(e.number(), err::kInvalidUseOfNull);
    EXPECT_EQ(e.source(), "Nexolum.Base.fObterNomeItem");

    // Without the table the query itself fails, and the error must still name the method as its
    // source. It comes last because no label can be read after it.
    exec_sql(db, "DROP TABLE rotulo");
    e = raised([&] { page.base->fObterRotuloCpo(20090); });
    EXPECT_EQ(e.number(), err::kStatementRefused);
    EXPECT_EQ(e.source(), "Nexolum.Base.fObterRotuloCpo");
  });
}

}  // namespace
}  // namespace nexolum::testing
