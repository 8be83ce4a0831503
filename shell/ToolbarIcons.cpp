// Command identifiers to icon files, each rendered by the SVG renderer into pixmaps of the sizes a
// toolbar asks for (so no image plugin is needed at run time).
#include "shell/ToolbarIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <utility>

#include "shell/Commands.h"

// Outside any namespace, as the resource system asks: the icons live in a static library, whose
// resources are registered only when the library is called.
static void InitToolbarResources() { Q_INIT_RESOURCE(toolbar); }

using namespace ZentrioCommands;

namespace {

const std::pair<int, const char*> ICON_FILES[] = {
    {ID_VIEW_DISPLAY, "display"},
    {ID_VIEW_LIGHT_OPTIONS, "light"},
    {ID_VIEW_COLORS, "colors"},
    {ID_VIEW_FULLSCREEN, "fullscreen"},
    {ID_RESET_MODEL_POSITION, "reset_position"},
    {ID_FIT_TO_WINDOW, "fit_to_window"},
    {ID_ROTATION_CENTER_MODE, "rotation_center"},
    {ID_RESET_ROTATION_CENTER, "reset_rotation_center"},
    {ID_TRANSFORMATION_MODE, "transformation"},
    {ID_SELECTION_MODE, "selection_mode"},
    {ID_SELECTION_NORMAL, "selection_normal"},
    {ID_SELECTION_OR, "selection_or"},
    {ID_SELECTION_XOR, "selection_xor"},
    {ID_INVERSE_SELECTION, "inverse_selection"},
    {ID_SELECT_ALL, "select_all"},
    {ID_DESELECT_ALL, "deselect_all"},
    {ID_VIEW_MODEL_OPTIONS, "model_options"},
    {ID_VIEW_OPTIONS, "options"},
    {ID_WINDOW_TREE, "tree"},
    {ID_WINDOW_SEQUENCE_VIEWER, "sequence_viewer"},
    {ID_WINDOW_SEQUENCE_EDITOR, "sequence_editor"},
    {ID_WINDOW_MATRIX_VIEWER, "matrix_viewer"},
    {ID_VIEW_SAVE_BITMAP, "save_image"},
    {ID_HELP, "help"},
};

} // namespace

QIcon GetToolbarIcon(int commandId) {
    static const bool registered = (InitToolbarResources(), true);
    (void)registered;
    for (const auto& [id, name] : ICON_FILES) {
        if (id != commandId)
            continue;
        QSvgRenderer renderer(QString(":/toolbar/%1.svg").arg(name));
        if (!renderer.isValid())
            return {};
        QIcon icon;
        // 16 pixels as drawn, and the larger sizes of scaled screens.
        for (int size : {16, 24, 32}) {
            QPixmap pixmap(size, size);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            renderer.render(&painter);
            painter.end();
            icon.addPixmap(pixmap);
        }
        return icon;
    }
    return {};
}
