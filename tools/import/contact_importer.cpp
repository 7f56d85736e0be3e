// A contacts row: Cadastrar_Contato at its company, in its role, registered by the run's seller.
#include "row_importers.h"

namespace quorvane::transfer {
namespace {

using nexolum::Variant;
namespace col = contact;

// Cadastrar_Contato takes three OIDs: the contact, its classification and its grouping.
constexpr size_t kContactOids = 3;

class ContactImporter final : public RowImporter {
 public:
  ContactImporter(CRM& crm, Directory& directory, const Seller& seller)
      : crm_(crm), directory_(directory), seller_(seller.person) {}

  size_t oids(const InputRow&) const override { return kContactOids; }

  void apply(const InputRow& row) override {
    const std::string& name = required(row, Kind::kContacts, col::kNome);
    const int32_t company = directory_.visible_company(required(row, Kind::kContacts, col::kEmpresa));
    const int32_t role = directory_.roles().find(required(row, Kind::kContacts, col::kCargo));
    crm_.Cadastrar_Contato(seller_, Variant(name), role, company);
  }

  void settled(const InputRow&, bool) override {}

 private:
  CRM& crm_;
  Directory& directory_;
  int32_t seller_;
};

}  // namespace

std::unique_ptr<RowImporter> contact_importer(CRM& crm, Directory& directory, const Seller& seller) {
  return std::make_unique<ContactImporter>(crm, directory, seller);
}

}  // namespace quorvane::transfer
