// The yardstick for start-up time: a program that does no more than any GL program on
// this machine must before its first frame. It makes a GLFW window with an OpenGL 2.1
// context (as the program asks for), makes it current, sets up GLEW, clears and swaps
// once, then says so on standard output and ends. Linked with GLFW, GLEW and GL only.
// bench/startup_time.sh times it against the program.

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>

int main() {
    if (!glfwInit()) {
        std::fprintf(stderr, "bare_window: couldn't initialise GLFW: is a display available (DISPLAY)?\n");
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    GLFWwindow* window = glfwCreateWindow(1024, 768, "bare_window", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "bare_window: couldn't create a window with an OpenGL 2.1 context\n");
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glewExperimental = GL_TRUE;
    const GLenum glewStatus = glewInit();
    if (glewStatus != GLEW_OK) {
        std::fprintf(stderr, "bare_window: couldn't initialise GLEW: %s\n",
                     reinterpret_cast<const char*>(glewGetErrorString(glewStatus)));
        glfwDestroyWindow(window);
        glfwTerminate();
        return 1;
    }
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glfwSwapBuffers(window);
    std::printf("first frame swapped\n");
    std::fflush(stdout);
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
