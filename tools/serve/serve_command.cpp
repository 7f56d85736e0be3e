#include "serve_command.h"

#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <ctime>
#include <iostream>
#include <thread>

#include "nexolum/frame/error.h"
#include "nexolum/store/schema.h"
#include "server_log.h"
#include "settings.h"
#include "web_server.h"

namespace quorvane::serve {
namespace {

void usage(std::ostream& out) {
  out << "usage: quorvane serve [--settings FILE] [--db PATH | --connection STRING] [--port N] [--pages DIR]\n"
         "                      [--web DIR] [--address ADDR] [--threads N]\n";
}

// Creates the embedded database on the first start.
void prepare_database(const ServeSettings& settings) {
  if (!uses_embedded_file(settings)) {
    log_line("database: the connection string of the settings (not shown)");
    return;
  }
  if (!std::filesystem::exists(settings.db_path)) {
    nexolum::schema::create_database(settings.db_path.string());
    log_line("created the database " + settings.db_path.string());
  }
  log_line("database: " + std::filesystem::absolute(settings.db_path).string());
}

}  // namespace

int serve_command(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help") {
      usage(std::cout);
      return 0;
    }
  }
  ServeSettings settings;
  try {
    settings = settings_from_command_line(argc, argv);
    complete_settings(settings);
  } catch (const std::exception& e) {
    std::cerr << "quorvane serve: " << e.what() << "\n";
    usage(std::cerr);
    return 2;
  }

  // With TZ unset the C library looks at /etc/localtime again at every local-time conversion
  // that the script engine's Date makes; naming it once spares a file lookup per call.
  if (!std::getenv("TZ")) ::setenv("TZ", ":/etc/localtime", 0);
  ::tzset();

  // The signals that end the server are taken by this thread alone (every thread started from
  // here on inherits the mask).
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  try {
    prepare_database(settings);
    WebServer server(settings);
    const int port = server.bind();
    std::cout << "quorvane serve: listening on http://" << settings.address << ":" << port << "/" << std::endl;
    log_line("pages: " + settings.pages().string());
    bool served = true;
    std::thread serving([&] {
      served = server.serve();
      // Wakes the waiting thread when serving ends by itself.
      ::kill(::getpid(), SIGTERM);
    });
    int signal_number = 0;
    sigwait(&signals, &signal_number);
    server.stop();
    serving.join();
    log_line("stopped");
    return served ? 0 : 1;
  } catch (const nexolum::ComError& e) {
    std::cerr << "quorvane serve: " << e.description() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "quorvane serve: " << e.what() << "\n";
  }
  return 1;
}

}  // namespace quorvane::serve
