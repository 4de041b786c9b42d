/*
 * Prepares an application directory with sc and img, writes scripts scrambled as the program
 * expects, and runs the program headless on the dummy SDL drivers. Each run's standard output and
 * standard error are captured into files in the same directory and returned.
 */
#include "TestApp.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "formats/ScriptScramble.h"

TestApp::TestApp() {
    // Failures of mkdir are ignored; a later write into a missing directory just produces no file.
    mkdir(path("sc").c_str(), 0755);
    mkdir(path("img").c_str(), 0755);
}

void TestApp::writeScript(const std::string& name, const std::string& source) const {
    std::string stored = source;
    // Scrambles a copy in place, so the caller's source is left unchanged.
    ScriptScramble::file(stored, ScriptScramble::defaultKey());
    writeFile("sc/" + name, stored);
}

void TestApp::writeFile(const std::string& relative, const std::string& data) const {
    std::ofstream out(path(relative), std::ios::binary | std::ios::trunc);
    out << data;
}

std::string TestApp::readFile(const std::string& relative) const {
    std::ifstream in(path(relative), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TestApp::Result TestApp::run(const std::string& options) const {
    return runCommand(std::string("'") + QMD_QUELMARIND_PATH + "' --headless --virtual-clock " +
                      options + " '" + dir() + "'");
}

TestApp::Result TestApp::runCommand(const std::string& command) const {
    std::string out = path("stdout.txt");
    std::string err = path("stderr.txt");
    // The variables prefix the command, so they apply only to that process; each run overwrites
    // both capture files.
    std::string full = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + command + " >'" + out +
                       "' 2>'" + err + "'";
    int raw = std::system(full.c_str());
    Result result;
    // A process that does not exit normally, for example one killed by a signal, reports -1.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = readFile("stdout.txt");
    result.err = readFile("stderr.txt");
    return result;
}
