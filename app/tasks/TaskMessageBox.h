// A message box (OK button) that a task may ask for from its worker thread: it is shown on the
// user-interface thread and the task waits until the user has closed it.
#pragma once

// caption null: the application's name. Callable from any thread.
void TaskMessageBox(const char* text, const char* caption = nullptr);
