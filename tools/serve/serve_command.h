// quorvane serve [--settings FILE] [--db PATH | --connection STRING] [--port N] [--pages DIR]
#pragma once

namespace quorvane::serve {

// Runs the web server until SIGINT or SIGTERM. Returns the process exit code.
int serve_command(int argc, char** argv);

}  // namespace quorvane::serve
