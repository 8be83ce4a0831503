// The pictures of the sequence windows' toolbar buttons and window icon, drawn in code and looked up
// by their resource numbers.
#pragma once

#include <QIcon>

// The icon of a resource number (1050-1067 and 2020-2024 toolbar, 2017/2018 arrows, 128 window); null
// when unknown.
QIcon SeqIcon(int id);
