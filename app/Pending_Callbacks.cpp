// Callbacks that VX46R.uir binds by name and whose editors are not written yet.
// Each does nothing and returns 0, so every control of the panels loads and
// stays inert until its editor replaces the entry here; delete an entry (or a
// whole list) in the same change that defines the real callback.
#define PENDING_CONTROL_CALLBACK(name) \
    int name(int, int, int, void *, int, int) { return 0; }
#define PENDING_PANEL_CALLBACK(name) \
    int name(int, int, void *, int, int) { return 0; }

