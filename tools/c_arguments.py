"""Reading the argument lists of veltra.h for the generators: an argument
may be a function pointer with an argument list of its own."""


def split_arguments(args):
    """The arguments, split at the commas outside parentheses."""
    parts, depth, current = [], 0, ""
    for ch in args:
        if ch == "," and depth == 0:
            parts.append(current.strip())
            current = ""
            continue
        depth += {"(": 1, ")": -1}.get(ch, 0)
        current += ch
    parts.append(current.strip())
    return parts
