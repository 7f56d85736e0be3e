// The selection trees of the forms (the classification check boxes, the seller picker), whose
// markup the server's tree writers give: each node with children has an expander image
// img{n} that calls tier1Menu(menu{n}, img{n}), and the block menu{n} of its children, hidden
// until opened. A ticked box inside closed blocks calls Expandir_Selecionado(box) as the page
// loads, which opens the blocks around it.
'use strict';

var TREE_OPEN_IMAGE = 'menos.gif';
var TREE_CLOSED_IMAGE = 'mais.gif';

// Shows the expander `image` as open or closed.
function treeImage(image, open) {
  if (!image || !image.src) return;
  image.src = image.src.replace(open ? TREE_CLOSED_IMAGE : TREE_OPEN_IMAGE, open ? TREE_OPEN_IMAGE : TREE_CLOSED_IMAGE);
}

// Opens the block of children when it is closed, closes it when it is open.
function tier1Menu(block, image) {
  if (!block || !block.style) return;
  var open = block.style.display === 'none';
  block.style.display = open ? '' : 'none';
  treeImage(image, open);
}

// Opens every block that holds `box` (and shows their expanders open).
function Expandir_Selecionado(box) {
  for (var node = box && box.parentNode; node; node = node.parentNode) {
    var m = /^menu([0-9]+)$/.exec(node.id || '');
    if (!m) continue;
    node.style.display = '';
    treeImage(document.getElementById('img' + m[1]), true);
  }
}
