// Calls by name on Base, as page scripts make them.
#include "store_fixture.h"

namespace nexolum::testing {
namespace {

// Calls Base through its by-name interface, with arguments passed as a list of Variants, and
// checks lookup, defaults, conversions and errors. The argument list alone decides the outcome:
// trailing arguments may be left out, and kMissing holds the place of an omitted one so that a
// later one can be given. Empty and Null are different values again, each with its own effect.
// Tests that touch stored rows run against a TestDatabase inside on_new_thread, while the others
// take Base straight from make_cmain.
const Variant kMissing = Variant::missing();

TEST(BaseByName, ReachedThroughCMainAndCalledWithDefaults) {
  TestDatabase db;
  on_new_thread(db, [&](Page& page) {
    // Names are matched without regard to letter case, here and in the calls below. The object
    // returned must be the very instance the page already holds, not a second Base.
    ObjectRef base = page.main->get("cbase").as_object();
    ASSERT_TRUE(base);
    EXPECT_EQ(base.get(), page.base.get());

    const int32_t oid = to_long(base->call("CADASTRAR_ITEM", {int32_t{3}, "Por nome", int32_t{45}}));
    // Only the user, the name and the class were given. Scope 7, the empty code and the cleared
    // deletion flag come from defaults, and ATUALIZADOPOR repeats the user 3.
    EXPECT_EQ(quoted_row(db, "SELECT RESCOPO, ATUALIZADOPOR, CODIGO, EXCLUIDO FROM item WHERE OID = " + std::to_string(oid),
                         "|"),
              "7|3|''|0");
    EXPECT_EQ(base->call("fObterNomeItem", {oid}), Variant("Por nome"));
    // The type arrives as text and is converted to the number 1015 before the column is chosen.
    EXPECT_EQ(base->call("tipo_aditivo", {"1015"}), Variant("DTVALOR"));
    EXPECT_TRUE(to_long(base->call("Gerar_Oid")) > oid);
    EXPECT_EQ(base->call("fObterNovoNumOrd", {"PED"}), Variant(int32_t{1}));
    // kMissing skips the second argument to reach the third. The result is 1 again, since no
    // number with this prefix is stored.
    EXPECT_EQ(base->call("fObterNovoNumOrd", {"PED", kMissing, int32_t{1}}), Variant(int32_t{1}));
    EXPECT_EQ(base->call("fObterValorParametro", {"NADA"}), Variant(""));
    EXPECT_EQ(base->call("cadastrar_agrupamento", {int32_t{1}, int32_t{2}, int32_t{3}}), Variant(true));
    EXPECT_EQ(base->call("cadastrar_classificacao", {int32_t{3}, int32_t{1000}}), Variant(true));
    EXPECT_EQ(base->call("cadastrar_categoria", {int32_t{12}, kMissing, int32_t{500}}), Variant(int32_t{500}));
    // With the second argument omitted, the internal name is built from the OID: CAT followed by
    // 500.
    EXPECT_EQ(query_text(db, "SELECT NOMEINTERNO FROM categoria WHERE OID = 500"), "CAT500");
    EXPECT_EQ(base->call("excluir_item", {"x", "", int32_t{1}, "10/05/2024", int32_t{1}, int32_t{45}, oid}), Variant(true));
    // The text 10/05/2024 is read day first, so the deletion is recorded on 10 May and not on 5
    // October.
    EXPECT_EQ(count_rows(db, "excluido WHERE EXCLUIDOEM = '2024-05-10 00:00:00'"), 1);
    EXPECT_TRUE(base->call("fObterRotuloCpo", {int32_t{1}}).is_object());
  });
}

TEST(BaseByName, OmittedEmptyAndNullAreThreeThings) {
  TestDatabase db;
  on_new_thread(db, [&](Page& page) {
    // pCRIADOEM omitted: now; Empty: the zero date; Null: refused.
    const int32_t now_oid = to_long(page.base->call("cadastrar_item", {int32_t{1}, "a", int32_t{45}, int32_t{7},
                                                                         int32_t{7}, kMissing}));
    EXPECT_NE(query_text(db, "SELECT CRIADOEM FROM item WHERE OID = " + std::to_string(now_oid)), "1899-12-30 00:00:00");
    // An Empty Variant converts to date serial 0, which is 30 December 1899, so passing it is not
    // the same as leaving the argument out.
    const int32_t empty_oid = to_long(page.base->call("cadastrar_item", {int32_t{1}, "b", int32_t{45}, int32_t{7},
                                                                           int32_t{7}, Variant()}));
    EXPECT_EQ(query_text(db, "SELECT CRIADOEM FROM item WHERE OID = " + std::to_string(empty_oid)), "1899-12-30 00:00:00");
    ComError e = raised([&] {
      page.base->call("cadastrar_item", {int32_t{1}, "c", int32_t{45}, int32_t{7}, int32_t{7}, Variant::null()});
    });
    EXPECT_EQ(e.number(), err::kInvalidUseOfNull);
    EXPECT_EQ(e.source(), "Nexolum.Base.cadastrar_item");

    // alterar_item: an omitted name keeps the stored one, Empty writes empty text, Null fails.
    page.base->call("alterar_item", {now_oid, int32_t{2}, kMissing, kMissing, kMissing, kMissing, "K"});
    // The four omitted arguments keep their stored values, so the name is still 'a' while the
    // seventh argument sets the code to K.
    EXPECT_EQ(query_text(db, "SELECT NOME || '|' || CODIGO FROM item WHERE OID = " + std::to_string(now_oid)), "a|K");
    page.base->call("alterar_item", {now_oid, int32_t{2}, Variant()});
    // The quotes show that the name is now an empty text and not NULL.
    EXPECT_EQ(quoted_row(db, "SELECT NOME FROM item WHERE OID = " + std::to_string(now_oid)), "''");
    e = raised([&] { page.base->call("alterar_item", {now_oid, int32_t{2}, Variant::null()}); });
    EXPECT_EQ(e.number(), err::kInvalidUseOfNull);
    EXPECT_EQ(e.source(), "Nexolum.Base.alterar_item");
  });
}

TEST(BaseByName, UtilitiesAndTheBarcodesTheyRewrite) {
  auto base = make_cmain()->CBase();
  EXPECT_EQ(base->call("fExecutarCriptografia", {"abc", int16_t{11}}), Variant("AQGW"));
  // By default the value is padded on the left with blanks up to the given width. The next line
  // passes 2 and "0" and gets zeros on the right instead.
  EXPECT_EQ(base->call("CompleteWith", {int32_t{42}, int32_t{5}}), Variant("   42"));
  EXPECT_EQ(base->call("CompleteWith", {"42", int32_t{5}, int32_t{2}, "0"}), Variant("42000"));
  EXPECT_EQ(base->call("Format_Number", {"1234.5", "dbl"}), Variant("1.234,50"));

  // The two 44-digit checks leave the 43 other digits in the caller's variable.
  const std::string barcode = "12345678901234567890123456789012345678901234";
  Args args{barcode};
  // The callee writes its result back into the list, so these checks use invoke with a named Args
  // whose first element can be read afterwards.
  base->invoke("fCalcularDV11_Cobranca", CallKind::Method, args);
  // The fifth digit is dropped: 1234 is followed directly by 6. The next check drops the fourth
  // digit instead, so 123 is followed by 5.
  EXPECT_EQ(args[0], Variant(barcode.substr(0, 4) + barcode.substr(5)));
  args = {barcode};
  base->invoke("fCalcularDV10_GeralArrecadacao", CallKind::Method, args);
  EXPECT_EQ(args[0], Variant(barcode.substr(0, 3) + barcode.substr(4)));
  args = {barcode.substr(0, 43)};
  // With 43 digits the check returns false and leaves the caller's variable as it was, so a
  // barcode already shortened does not lose a further digit.
  EXPECT_EQ(base->invoke("fCalcularDV11_Cobranca", CallKind::Method, args), Variant(false));
  EXPECT_EQ(args[0], Variant(barcode.substr(0, 43)));
  const std::string line(47, '0');
  args = {line};
  base->invoke("fCalcularDV10_Cobranca", CallKind::Method, args);
  // This check takes the 47-digit line and does not rewrite it.
  EXPECT_EQ(args[0], Variant(line));
}

TEST(BaseByName, ArgumentsAndMembersThatDoNotExist) {
  auto base = make_cmain()->CBase();
  EXPECT_EQ(raised([&] { base->call("cadastrar_itens", {}); }).number(), err::kNoSuchMember);
  // Two arguments are given and the class, the third, has no default. An omitted required argument
  // has a different error number from an unknown member or a value of the wrong type.
  EXPECT_EQ(raised([&] { base->call("cadastrar_item", {int32_t{1}, "sem classe"}); }).number(),
            err::kArgumentNotOptional);
  EXPECT_EQ(raised([&] { base->call("tipo_aditivo", {"mil"}); }).number(), err::kTypeMismatch);
  EXPECT_EQ(raised([&] { base->call("alterar_aditivo", {int32_t{1}, int32_t{2}}); }).number(),
            err::kArgumentNotOptional);
}

TEST(BaseByName, EveryMemberIsKnown) {
  // Members whose calls below fail for want of arguments, not for want of the member.
  auto base = make_cmain()->CBase();
  const char* members[] = {"Iniciar_Sessao_Uso", "Finalizar_Sessao_Uso", "fObterRotuloCpo", "fObterValorParametro",
                           "fObterNomeItem", "cadastrar_aditivo", "alterar_aditivo", "tipo_aditivo",
                           "cadastrar_agrupamento", "cadastrar_classificacao", "fObterNovoNumOrd",
                           "fExecutarCriptografia", "fCalcularDV10_GeralArrecadacao", "fCalcularDV11_Cobranca",
                           "fCalcularDV10_Cobranca", "CompleteWith", "cadastrar_item", "alterar_item", "excluir_item",
                           "cadastrar_categoria", "cadastrar_contato", "alterar_contato", "cadastrar_endereco",
                           "alterar_endereco", "cadastrar_comunicacao", "alterar_comunicacao", "Format_Number",
                           "fBuscarContaAssociada", "fBuscarContaAnalitica", "fObterCodContaContabil"};
  // An unknown name would raise kNoSuchMember, so kArgumentNotOptional proves that the name was
  // found. This works only for members with at least one required argument; one without, such as
  // Gerar_Oid, would simply run and cannot be listed here.
  for (const char* m : members) EXPECT_EQ(raised([&] { base->call(m, {}); }).number(), err::kArgumentNotOptional) << m;
}

}  // namespace
}  // namespace nexolum::testing
