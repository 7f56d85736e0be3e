// The form of an activity of a deal (a visit, a call) and the follow-up it plans: the deal page
// shows it empty for a new activity, the activity page with an activity's values. It posts to
// /atividade.

// The internal name of the category whose subcategories are the kinds of activity.
var ACTIVITY_KINDS = "TIPOATIVIDADE";

// The people the next activity may go to: those the user sees and, when it is none of them,
// `kept`, the one a stored activity already names (someone who sees more chose it), so that
// saving the activity again does not take it away. [{oid, nome}]
function nextSellers(kept) {
  var people = visiblePeople();
  kept = intValue(kept);
  if (kept === undefined) return people;
  for (var i = 0; i < people.length; i++) if (people[i].oid === kept) return people;
  return people.concat([{ oid: kept, nome: queryValue("SELECT nome FROM item WHERE oid = " + kept, "nome") }]);
}

// Writes the form for the deal `deal` (a parsed number) whose company has `contacts`; `a` holds
// the activity's values ({oid, nome, kind, data, contact, observacao, next, nextKind,
// nextSeller}), empty for a new one; `sellers` are the choices of the next seller
// (nextSellers()).
function activityForm(deal, contacts, a, sellers) {
  var kinds = choices(categoriesOf(ACTIVITY_KINDS));
  formStart("/atividade", "record activity");
  hiddenField("negocio", deal);
  if (a.oid !== undefined) hiddenField("oid", a.oid);
  // The subject is the activity's item name, given when it is recorded.
  if (a.oid === undefined) textField("Assunto", "NOME", a.nome);
  else out('<p class="subject">Assunto: ', esc(a.nome), '</p>');
  selectField("Tipo", "RATIVIDADE", kinds, a.kind);
  dateField("Data", "DATA", a.data);
  selectField("Contato", "rContato", choices(contacts), a.contact);
  textArea("Observa\u00e7\u00e3o", "Observacao", a.observacao);
  dateField("Pr\u00f3ximo contato", "PROXIMOCONTATO", a.next);
  selectField("Pr\u00f3xima atividade", "RPROXIMAATIVIDADE", kinds, a.nextKind, "(nenhuma)");
  selectField("Vendedor da pr\u00f3xima", "RPROXIMOVENDEDOR", choices(sellers), a.nextSeller, "(nenhum)");
  submitButton(a.oid === undefined ? "Registrar atividade" : "Salvar atividade");
  formEnd();
}
