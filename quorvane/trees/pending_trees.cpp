// The selection trees until their markup is built: the objects exist, so that pages and the
// CRM reach them, and their tree members raise the not-available error, typed and by name.
// Building a tree: give its class a file of its own (classification_tree.cpp, seller_tree.cpp)
// with the object, its members and its table of calls by name, and remove it from here.
#include "nexolum/frame/error.h"
#include "quorvane/frame/not_available.h"
#include "quorvane/trees/pessoa_juridica.h"
#include "quorvane/trees/vendedor.h"

namespace quorvane {
namespace {

using nexolum::ArgList;
using nexolum::Variant;

class PessoaJuridicaObject final : public PessoaJuridica {
 public:
  explicit PessoaJuridicaObject(TreeServices services) : services_(std::move(services)) {}
  void Montar_Arv_Classif(const std::string&, int16_t, const Variant&, const Variant&) override {
    raise_not_available(nexolum::source::kPessoaJuridica, "Montar_Arv_Classif");
  }

 private:
  TreeServices services_;
};

class VendedorObject final : public Vendedor {
 public:
  explicit VendedorObject(TreeServices services) : services_(std::move(services)) {}
  void Montar_Arv_Vendedor(const std::string&, int32_t, const std::string&, int16_t) override {
    raise_not_available(nexolum::source::kVendedor, "Montar_Arv_Vendedor");
  }

 private:
  TreeServices services_;
};

}  // namespace

Variant PessoaJuridica::invoke(std::string_view member, nexolum::CallKind kind, nexolum::Args& args) {
  static const nexolum::MemberTable<PessoaJuridica> table = [] {
    nexolum::MemberTable<PessoaJuridica> t;
    t.method("Montar_Arv_Classif", [](PessoaJuridica&, ArgList&) -> Variant {
      raise_not_available(nexolum::source::kPessoaJuridica, "Montar_Arv_Classif");
    });
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

Variant Vendedor::invoke(std::string_view member, nexolum::CallKind kind, nexolum::Args& args) {
  static const nexolum::MemberTable<Vendedor> table = [] {
    nexolum::MemberTable<Vendedor> t;
    t.method("Montar_Arv_Vendedor", [](Vendedor&, ArgList&) -> Variant {
      raise_not_available(nexolum::source::kVendedor, "Montar_Arv_Vendedor");
    });
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

PessoaJuridicaRef make_pessoa_juridica(TreeServices services) {
  return std::make_shared<PessoaJuridicaObject>(std::move(services));
}

VendedorRef make_vendedor(TreeServices services) { return std::make_shared<VendedorObject>(std::move(services)); }

}  // namespace quorvane
