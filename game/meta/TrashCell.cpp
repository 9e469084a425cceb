/*
 * Remembers the image's colour whenever the cell is enabled, so that ResetColor can undo the drag
 * colour.
 */
#include "game/meta/TrashCell.h"

#include "engine/ui/Image.h"

namespace game {

void TrashCell::OnEnable() {
    if (!cellImage) return;
    _baseColor = cellImage->Color();
    _hasBaseColor = true;
}

void TrashCell::OnDragChangeColor() {
    if (cellImage) cellImage->SetColor(dragColor);
}

void TrashCell::ResetColor() {
    if (cellImage && _hasBaseColor) cellImage->SetColor(_baseColor);
}

} // namespace game
