// A GTK 3 window with a one-line field and a text area, typed into through GTK's IBus input
// module by the toolkit tests. It reports on standard output as the Qt test program does (see
// report.h): where its fields are once it shows, and the text of a field whenever it changes.
// SIGUSR1 empties the one-line field.
#include <glib-unix.h>
#include <gtk/gtk.h>

#include "report.h"

namespace {

struct Fields {
  GtkWidget *line;
  GtkWidget *area;
};

void lineChanged(GtkEditable *line, gpointer) {
  zelvan::toolkit::reportText("line", gtk_entry_get_text(GTK_ENTRY(line)));
}

void areaChanged(GtkTextBuffer *buffer, gpointer) {
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar *text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
  zelvan::toolkit::reportText("area", text);
  g_free(text);
}

void reportPlace(const char *name, GtkWidget *field) {
  GtkAllocation box;
  gtk_widget_get_allocation(field, &box);
  gint x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_window(gtk_widget_get_toplevel(field)), &x, &y);
  gint fx = 0, fy = 0;
  gtk_widget_translate_coordinates(field, gtk_widget_get_toplevel(field), 0, 0, &fx, &fy);
  zelvan::toolkit::reportField(name, x + fx, y + fy, box.width, box.height);
}

gboolean reportPlaces(gpointer data) {
  auto *fields = static_cast<Fields *>(data);
  reportPlace("line", fields->line);
  reportPlace("area", fields->area);
  zelvan::toolkit::reportReady();
  return G_SOURCE_REMOVE;
}

gboolean emptyLine(gpointer line) {
  gtk_entry_set_text(GTK_ENTRY(line), "");
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), argc > 1 ? argv[1] : "gtk-fields");
  gtk_window_set_default_size(GTK_WINDOW(window), 480, 240);
  gtk_window_move(GTK_WINDOW(window), 0, 0);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  GtkWidget *box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
  Fields fields{gtk_entry_new(), gtk_text_view_new()};
  gtk_box_pack_start(GTK_BOX(box), fields.line, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), fields.area, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  g_signal_connect(fields.line, "changed", G_CALLBACK(lineChanged), nullptr);
  g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(fields.area)), "changed",
                   G_CALLBACK(areaChanged), nullptr);
  g_unix_signal_add(SIGUSR1, emptyLine, fields.line);
  gtk_widget_show_all(window);
  g_timeout_add(200, reportPlaces, &fields);
  gtk_main();
  return 0;
}
