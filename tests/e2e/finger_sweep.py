#!/usr/bin/env python3
# An input script of a thumb that goes down, sweeps right, then left, then back to the middle
# and lifts: the replay test plays it, and the fuzz targets start from it.
print("5 finger-down 3 270 300")
x = 270.0
f = 6
for step, n in ((6.0, 40), (-5.0, 70), (4.0, 30)):
    for _ in range(n):
        x += step
        print(f"{f} finger-move 3 {x} 300")
        f += 1
print(f"{f} finger-up 3 {x} 300")
