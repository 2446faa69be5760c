#pragma once
// The transfer engine behind NSURLSession tasks: one network thread driving
// libcurl's multi interface.

class NSURLSessionTask;

/// Starts the task's transfer (its URL is http or https). The engine reports
/// the end through NSURLSessionTask::finish, exactly once.
void LSURLStartTransfer(NSURLSessionTask* task);
/// Makes the network thread look at its transfers again (after a cancel).
void LSURLWakeTransfers();
