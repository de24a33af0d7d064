#include <cstdio>

int main() {
    std::puts("tarvok");
    return 0;
}
