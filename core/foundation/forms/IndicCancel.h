#pragma once
// Whether a progress panel (TfrmIndic) offers "Отмена", and how it stops:
// - Hidden: no button;
// - Stops: the long work's Cancel (LongWork.h): the running statement is
//   stopped inside the engine, and it, or the next turn, raises ECancelled;
//   the operation leaves by its failure path;
// - Polls: the operation asks CancelRequested() at its steps and stops by
//   its own path (rolling back what it wrote); nothing is raised for it.
enum class TIndicCancel { Hidden, Stops, Polls };
