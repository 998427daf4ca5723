#pragma once

// Run before the first global is destroyed: every worker (a thread object's body, a periodic timer) should have
// ended with the objects that started it. Writes "globals: worker threads alive at exit: N" to stderr when some have
// not, so that a traced run shows it.
void ReportWorkerThreadsAtExit();
