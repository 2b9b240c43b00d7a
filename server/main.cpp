/*
 * Passes the arguments after the program name to ServerMain; its result becomes the exit code.
 */
#include <string>
#include <vector>

#include "server/ServerMain.hpp"

int main(int argc, char** argv) {
    return sevenfold::server::ServerMain(std::vector<std::string>(argv + 1, argv + argc));
}
