// The additional-data fields of a form: the CRM writes them (Aditivo_Escrever_Item: a table of
// fields ADITIVO_DEFINICAO{n} and ADITIVO_VALOR{n} with the hidden ADITIVO_TOTAL), the page
// reads them back here and saves them with Alterar_Aditivo.

var FREE_INPUT = 7;  // dadoadicional.rlista of a field typed in, not chosen from a list

// The visible definitions of the kind of item `kind` (a class id), by OID:
// {oid: {oid, label, column, list}}; `column` is the value column of the definition's type.
function additionalDefinitions(kind, visible) {
  var rows = queryRows("SELECT oid, valor, rtipo, rlista FROM dadoadicional WHERE ritem = " + kind + " AND visivel = " + visible,
                       ["oid", "valor", "rtipo", "rlista"]);
  var base = pageCRM().NexBase;
  var definitions = {};
  for (var i = 0; i < rows.length; i++) {
    var r = rows[i];
    definitions[r.oid] = { oid: r.oid, label: r.valor, column: String(base.tipo_aditivo(r.rtipo)).toUpperCase(), list: r.rlista };
  }
  return definitions;
}

// The posted fields of `definitions`: {values: [{definition, value}], error}. A value is the
// typed value to save (a Double for numbers, a date text dd/mm/yyyy, a chosen OID, a text), or
// null for a field left empty; `error` names the first field whose text is not a value of its
// type (nothing is to be saved then).
function postedAdditional(definitions) {
  var posted = { values: [], error: undefined };
  var total = intValue(Request.Form("ADITIVO_TOTAL")) || 0;
  for (var n = 1; n <= total && n <= 1000; n++) {
    var definition = definitions[intValue(Request.Form("ADITIVO_DEFINICAO" + n))];
    if (!definition) continue;
    var text = formText("ADITIVO_VALOR" + n);
    var value = text === "" ? null : typedValue(definition, text);
    if (value === undefined) {
      posted.error = 'O campo "' + definition.label + '" n\u00e3o tem um valor v\u00e1lido.';
      return posted;
    }
    posted.values.push({ definition: definition.oid, value: value });
  }
  return posted;
}

// The text as a value of the definition's type; undefined when it is not one.
function typedValue(definition, text) {
  if (definition.list !== FREE_INPUT) return intValue(text);
  if (definition.column === "NVALOR" || definition.column === "LSVALOR") {
    return isNumberText(text) ? pageCRM().FormataNumero(text) : undefined;
  }
  if (definition.column === "DTVALOR") return dateValue(text);
  return text;
}

// Saves the posted values on the item `item` (a parsed number): each value through
// Alterar_Aditivo, and an emptied field by removing its stored value. Returns the CRM's refusal,
// or undefined.
function saveAdditional(item, values) {
  var crm = pageCRM();
  for (var i = 0; i < values.length; i++) {
    var v = values[i];
    if (v.value === null) {
      crm.NexConn.Conex.Execute("DELETE FROM aditivo WHERE ritem = " + item + " AND rdefinicao = " + v.definition);
      continue;
    }
    var said = crm.Alterar_Aditivo(item, v.definition, v.value, true);
    if (said !== "0") return said;
  }
  return undefined;
}
