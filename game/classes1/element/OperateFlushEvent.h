#pragma once
// Asks the element operation dispatcher to send its pending batch now.
struct OperateFlushEvent {};
