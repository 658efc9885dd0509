// A GTK 3 or GTK 4 window (the same source built against each) with a one-line field and a text
// area, typed into through GTK's IBus input module by the toolkit tests. It reports on standard
// output as the Qt test program does (see report.h): where its fields are once it shows, and the
// text of a field whenever it changes. SIGUSR1 empties the one-line field.
#include <glib-unix.h>
#include <gtk/gtk.h>

#include "report.h"

namespace {

struct Fields {
  GtkWidget *window;
  GtkWidget *line;
  GtkWidget *area;
};

// What differs between GTK 3 and GTK 4, one function each.
void initToolkit([[maybe_unused]] int *argc, [[maybe_unused]] char ***argv) {
#if GTK_MAJOR_VERSION >= 4
  gtk_init();
#else
  gtk_init(argc, argv);
#endif
}

const char *lineText(GtkWidget *line) {
#if GTK_MAJOR_VERSION >= 4
  return gtk_editable_get_text(GTK_EDITABLE(line));
#else
  return gtk_entry_get_text(GTK_ENTRY(line));
#endif
}

void setLineText(GtkWidget *line, const char *text) {
#if GTK_MAJOR_VERSION >= 4
  gtk_editable_set_text(GTK_EDITABLE(line), text);
#else
  gtk_entry_set_text(GTK_ENTRY(line), text);
#endif
}

// GTK 4 cannot place a window: without decorations and with no window manager, it stands at the
// screen's origin.
GtkWidget *newWindow(GtkWidget *content) {
#if GTK_MAJOR_VERSION >= 4
  GtkWidget *window = gtk_window_new();
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_child(GTK_WINDOW(window), content);
#else
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_move(GTK_WINDOW(window), 0, 0);
  gtk_container_add(GTK_CONTAINER(window), content);
#endif
  return window;
}

void pack(GtkWidget *box, GtkWidget *field, bool grows) {
#if GTK_MAJOR_VERSION >= 4
  gtk_widget_set_vexpand(field, grows);
  gtk_box_append(GTK_BOX(box), field);
#else
  gtk_box_pack_start(GTK_BOX(box), field, grows, grows, 0);
#endif
}

void showWindow(GtkWidget *window) {
#if GTK_MAJOR_VERSION >= 4
  gtk_window_present(GTK_WINDOW(window));
#else
  gtk_widget_show_all(window);
#endif
}

void reportPlace(const char *name, GtkWidget *field, GtkWidget *window) {
#if GTK_MAJOR_VERSION >= 4
  graphene_rect_t box;
  if (!gtk_widget_compute_bounds(field, window, &box)) return;
  zelvan::toolkit::reportField(name, int(box.origin.x), int(box.origin.y), int(box.size.width),
                               int(box.size.height));
#else
  GtkAllocation box;
  gtk_widget_get_allocation(field, &box);
  gint x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_window(window), &x, &y);
  gint fx = 0, fy = 0;
  gtk_widget_translate_coordinates(field, window, 0, 0, &fx, &fy);
  zelvan::toolkit::reportField(name, x + fx, y + fy, box.width, box.height);
#endif
}

void lineChanged(GtkEditable *line, gpointer) {
  zelvan::toolkit::reportText("line", lineText(GTK_WIDGET(line)));
}

void areaChanged(GtkTextBuffer *buffer, gpointer) {
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar *text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
  zelvan::toolkit::reportText("area", text);
  g_free(text);
}

gboolean reportPlaces(gpointer data) {
  auto *fields = static_cast<Fields *>(data);
  reportPlace("line", fields->line, fields->window);
  reportPlace("area", fields->area, fields->window);
  zelvan::toolkit::reportReady();
  return G_SOURCE_REMOVE;
}

gboolean emptyLine(gpointer line) {
  setLineText(static_cast<GtkWidget *>(line), "");
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char **argv) {
  initToolkit(&argc, &argv);
  GtkWidget *box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
  Fields fields{newWindow(box), gtk_entry_new(), gtk_text_view_new()};
  gtk_window_set_title(GTK_WINDOW(fields.window), argc > 1 ? argv[1] : "gtk-fields");
  gtk_window_set_default_size(GTK_WINDOW(fields.window), 480, 240);
  pack(box, fields.line, false);
  pack(box, fields.area, true);
  GMainLoop *loop = g_main_loop_new(nullptr, FALSE);
  g_signal_connect_swapped(fields.window, "destroy", G_CALLBACK(g_main_loop_quit), loop);
  g_signal_connect(fields.line, "changed", G_CALLBACK(lineChanged), nullptr);
  g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(fields.area)), "changed",
                   G_CALLBACK(areaChanged), nullptr);
  g_unix_signal_add(SIGUSR1, emptyLine, fields.line);
  showWindow(fields.window);
  g_timeout_add(200, reportPlaces, &fields);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  return 0;
}
