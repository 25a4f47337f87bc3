// The program entry. It grows with the project: for now it reports its build.
#include <cstdio>

int main(int, char**)
{
	std::printf("Torvane tvn %s (built %s %s, 64-bit Linux)\n", TVN_VERSION, __DATE__, __TIME__);
	return 0;
}
