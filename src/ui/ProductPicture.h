#pragma once

#include <QIcon>
#include <QPixmap>

// The product's picture, drawn in code so it scales to any size: a strip of
// film with a play mark, and the arrow of a conversion around it.
QPixmap productPicture(int size);
// The window icon in the usual sizes.
QIcon productIcon();
