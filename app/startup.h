#pragma once

// Makes the windows and the data module in the order the program relies on: the main
// window, the account window, the category window, the data module (which opens the
// default database and fills the first three), the yearly report window and the statement
// window; each runs its creation handler. No event loop is entered.
void CreateForms();

// Deletes what CreateForms made, in reverse order, and empties the shared indexes.
void DestroyForms();
