/*
 * Runs the application with its embedded assets and returns its exit code.
 */
#include "app/application.h"

int main(int argc, char** argv) {
    return parlune::app::runApplication(argc, argv, parlune::app::embeddedAssets());
}
