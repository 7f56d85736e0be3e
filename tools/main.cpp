#include <iostream>
int main() { std::cout << "quorvane\n"; }
