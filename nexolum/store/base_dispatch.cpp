// Calls by name on Base: every member in interface order, with the defaults of its optional
// arguments. Optional Variant arguments reach the member as Missing when omitted, so that an
// omitted argument stays distinct from a supplied Empty or Null.
#include "nexolum/store/base.h"

namespace nexolum {
namespace {

// Gives the caller Nothing for a null reference, instead of an object Variant that holds no
// object.
Variant object_or_nothing(const ObjectRef& o) { return o ? Variant(o) : Variant::nothing(); }

// An optional Variant argument as the member receives it: Missing when omitted.
const Variant& optional(const ArgList& a, size_t i) { return a[i]; }

}  // namespace

// The table is built once, on the first call, and then shared by every Base and thread. This works
// because the handlers capture nothing and receive the object as an argument. The number after
// each handler is its full parameter count, optional ones included, and the indexes inside are
// zero-based positions in the declared order. Each handler passes every argument explicitly, so
// the defaults in base.h do not apply here: a default changed there must be changed here as well.
Variant Base::invoke(std::string_view member, CallKind kind, Args& args) {
  static const MemberTable<Base> table = [] {
    MemberTable<Base> t(source::kBase);
    t.method("Iniciar_Sessao_Uso", [](Base& b, ArgList& a) {
      return Variant(b.Iniciar_Sessao_Uso(a.long_(0), a.text(1), a.long_(2)));
    }, 3);
    t.method("Finalizar_Sessao_Uso", [](Base& b, ArgList& a) {
      // An omitted Motivo becomes 2, matching the default in base.h.
      return Variant(b.Finalizar_Sessao_Uso(a.long_(0), a.integer_or(1, 2)));
    }, 2);
    t.method("fObterRotuloCpo", [](Base& b, ArgList& a) {
      // The result is a record set object, or Nothing, so it cannot be wrapped like the plain
      // values.
      return object_or_nothing(b.fObterRotuloCpo(a.long_(0)));
    }, 1);
    t.method("fObterValorParametro", [](Base& b, ArgList& a) {
      // A call with the name alone reads the text value of item 1.
      return Variant(b.fObterValorParametro(a.text(0), a.long_or(1, oid::kGeneral), a.text_or(2, "S")));
    }, 3);
    t.method("fObterNomeItem", [](Base& b, ArgList& a) { return Variant(b.fObterNomeItem(a.long_(0))); }, 1);
    t.method("Gerar_Oid", [](Base& b, ArgList&) { return Variant(b.Gerar_Oid()); }, 0);
    t.method("cadastrar_aditivo", [](Base& b, ArgList& a) {
      // The value must be supplied but keeps its Variant form, since the column that will hold it
      // is known only after the definition has been read.
      return Variant(b.cadastrar_aditivo(a.long_(0), a.long_(1), a.required(2)));
    }, 3);
    t.method("alterar_aditivo", [](Base& b, ArgList& a) {
      return Variant(b.alterar_aditivo(a.long_(0), a.long_(1), a.required(2), a.boolean_or(3, true)));
    }, 4);
    t.method("tipo_aditivo", [](Base& b, ArgList& a) { return Variant(b.tipo_aditivo(a.long_(0))); }, 1);
    t.method("cadastrar_agrupamento", [](Base& b, ArgList& a) {
      return Variant(b.cadastrar_agrupamento(a.long_(0), a.long_(1), a.long_(2)));
    }, 3);
    t.method("cadastrar_classificacao", [](Base& b, ArgList& a) {
      return Variant(b.cadastrar_classificacao(a.long_(0), a.long_(1)));
    }, 2);
    t.method("fObterNovoNumOrd", [](Base& b, ArgList& a) {
      return Variant(b.fObterNovoNumOrd(a.text(0), a.text_or(1, ""), a.long_or(2, -1)));
    }, 3);
    t.method("fExecutarCriptografia", [](Base& b, ArgList& a) {
      // The member already returns a Variant, so it is passed on as it is.
      return b.fExecutarCriptografia(a.text(0), a.integer(1));
    }, 2);
    t.method("fCalcularDV10_GeralArrecadacao", [](Base& b, ArgList& a) {
      // ByRef ties the local text to argument 0, because the member rewrites the code and the
      // caller has to see the change. A plain a.text(0) would give the member a copy and lose it.
      ByRef<std::string> codigo(a, 0, a.text(0));
      return Variant(b.fCalcularDV10_GeralArrecadacao(*codigo));
    }, 1);
    t.method("fCalcularDV11_Cobranca", [](Base& b, ArgList& a) {
      ByRef<std::string> codigo(a, 0, a.text(0));
      return Variant(b.fCalcularDV11_Cobranca(*codigo));
    }, 1);
    t.method("fCalcularDV10_Cobranca", [](Base& b, ArgList& a) {
      // Unlike the two members above, this one only reads the code, so no ByRef is needed.
      return Variant(b.fCalcularDV10_Cobranca(a.text(0)));
    }, 1);
    t.method("CompleteWith", [](Base& b, ArgList& a) {
      return Variant(b.CompleteWith(a.text(0), a.integer(1), a.integer_or(2, 1), a.text_or(3, " ")));
    }, 4);
    t.method("cadastrar_item", [](Base& b, ArgList& a) {
      // With only the three required arguments, pOID and pRESCOPO both become 7, which means
      // "allocate a new OID" for the first and the root scope for the second. Positions 5 and 6
      // arrive as Missing, pATUALIZADOPOR as -1 and pEXCLUIDO as 0.
      return Variant(b.cadastrar_item(a.long_(0), a.text(1), a.long_(2), a.long_or(3, oid::kRoot),
                                      a.long_or(4, oid::kRoot), optional(a, 5), optional(a, 6), a.long_or(7, -1),
                                      a.text_or(8, ""), a.text_or(9, ""), a.integer_or(10, 0)));
    }, 11);
    t.method("alterar_item", [](Base& b, ArgList& a) {
      // Positions 2 to 6 go through unconverted: turning an omitted one into an empty text or zero
      // would make it look like a value supplied by the caller.
      return Variant(b.alterar_item(a.long_(0), a.long_(1), optional(a, 2), optional(a, 3), optional(a, 4),
                                    optional(a, 5), optional(a, 6)));
    }, 7);
    t.method("excluir_item", [](Base& b, ArgList& a) {
      // Only the last argument may be omitted, and it then counts as true.
      return Variant(b.excluir_item(a.text(0), a.text(1), a.long_(2), a.date(3), a.long_(4), a.long_(5), a.long_(6),
                                    a.boolean_or(7, true)));
    }, 8);
    t.method("cadastrar_categoria", [](Base& b, ArgList& a) {
      return Variant(b.cadastrar_categoria(a.long_(0), a.text_or(1, ""), a.long_or(2, oid::kRoot)));
    }, 3);
    t.method("cadastrar_contato", [](Base& b, ArgList& a) {
      return Variant(b.cadastrar_contato(a.text(0), a.long_(1), a.long_(2), a.long_or(3, 1)));
    }, 4);
    t.method("alterar_contato", [](Base& b, ArgList& a) {
      // The contact's OID is passed as a Variant because it may come as digits or as a number.
      return Variant(b.alterar_contato(a.required(0), a.text(1), a.long_(2), a.long_(3), a.long_or(4, 1)));
    }, 5);
    t.method("cadastrar_endereco", [](Base& b, ArgList& a) {
      return Variant(b.cadastrar_endereco(a.long_(0), a.long_(1), a.text(2), a.text(3), a.text(4), a.text(5),
                                          a.text(6), a.text_or(7, ""), a.long_or(8, 1)));
    }, 9);
    t.method("alterar_endereco", [](Base& b, ArgList& a) {
      // The leading pOID shifts each position by one from cadastrar_endereco: pCEP is 3 here and 2
      // there, and the optional arguments are 8 and 9 instead of 7 and 8.
      return Variant(b.alterar_endereco(a.long_(0), a.long_(1), a.long_(2), a.text(3), a.text(4), a.text(5),
                                        a.text(6), a.text(7), a.text_or(8, ""), a.long_or(9, 1)));
    }, 10);
    t.method("cadastrar_comunicacao", [](Base& b, ArgList& a) {
      return Variant(b.cadastrar_comunicacao(a.long_(0), a.long_(1), a.long_(2), a.text_or(3, "")));
    }, 4);
    t.method("alterar_comunicacao", [](Base& b, ArgList& a) {
      // pVALOR is required here, while cadastrar_comunicacao lets it default to an empty text.
      return Variant(b.alterar_comunicacao(a.long_(0), a.long_(1), a.long_(2), a.long_(3), a.text(4)));
    }, 5);
    t.method("Format_Number", [](Base& b, ArgList& a) { return Variant(b.Format_Number(a.text(0), a.text(1))); }, 2);
    t.method("fBuscarContaAssociada", [](Base& b, ArgList& a) {
      return Variant(b.fBuscarContaAssociada(a.long_(0), a.long_(1), a.long_(2), a.long_(3)));
    }, 4);
    t.method("fBuscarContaAnalitica", [](Base& b, ArgList& a) {
      return Variant(b.fBuscarContaAnalitica(a.long_(0), a.long_(1)));
    }, 2);
    t.method("fObterCodContaContabil", [](Base& b, ArgList& a) {
      return Variant(b.fObterCodContaContabil(a.long_(0)));
    }, 1);
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

}  // namespace nexolum
