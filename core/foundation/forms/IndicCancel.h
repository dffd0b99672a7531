#pragma once
// Whether a progress panel (TfrmIndic) offers "Отмена": only an operation
// that polls CancelRequested() and then stops (rolling back what it wrote)
// is built with Stops; every other panel has no button.
enum class TIndicCancel { Hidden, Stops };
