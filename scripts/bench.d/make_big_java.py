#!/usr/bin/env python3
"""Writes a compilable Java program of a given number of lines (default 50,000, about 2 MB)
that looks like a pupil's code: comments, strings, keywords, numbers, nested blocks."""
import sys

BLOCK = """\
    // Step {n}: doubles the value, labels it and keeps the remainder below a prime.
    static int step{n}(int value) {{
        int doubled = value * 2 + {n}; // the offset keeps the steps apart
        String label = "step number " + doubled + " of the long program";
        if (doubled % 7 == 0 && label.length() > {m}) {{
            doubled += label.length() - {m};
        }}
        return doubled % 100003;
    }}

"""
BLOCK_LINES = BLOCK.count("\n")


def program(class_name, lines):
    head = [
        "import java.util.Scanner;",
        "",
        "public class " + class_name + " {",
        "    public static void main(String[] args) {",
        "        Scanner in = new Scanner(System.in);",
        "        int a = in.nextInt(), b = in.nextInt();",
        '        System.out.println("Sum: " + (step0(a) + step1(b)));',
        "    }",
        "",
    ]
    tail = ["}"]
    body_lines = lines - len(head) - len(tail)
    parts = ["\n".join(head) + "\n"]
    blocks = body_lines // BLOCK_LINES
    for n in range(blocks):
        parts.append(BLOCK.format(n=n, m=n % 23 + 5))
    # Blank lines make up the exact count.
    parts.append("\n" * (body_lines - blocks * BLOCK_LINES))
    parts.append("\n".join(tail) + "\n")
    return "".join(parts)


def main():
    path = sys.argv[1]
    lines = int(sys.argv[2]) if len(sys.argv) > 2 else 50000
    class_name = path.rsplit("/", 1)[-1].removesuffix(".java")
    with open(path, "w", encoding="utf-8") as out:
        out.write(program(class_name, lines))


if __name__ == "__main__":
    main()
