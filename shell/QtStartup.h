// What the program tells Qt before its application object is made: the kind of OpenGL context the
// 3D view draws in, and that it keeps no shader disk cache.
#pragma once

// Called first in main, before the QApplication is made.
void ConfigureQtStartup();
