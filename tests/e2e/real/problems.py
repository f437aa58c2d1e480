"""The questions of a problem file as a learner meets them: first text line and right keys."""


def questions(path):
    """[(first text line, [key per blank])] in file order, for the default delimiter "#"."""
    with open(path, "rb") as f:
        lines = f.read().decode("cp932").replace("\r", "").split("\n")
    kept = [line for line in lines if line and not line.startswith("/")]
    result, text, in_choices = [], [], False
    for line in kept[2:]:  # title and label come first
        if line.startswith("#"):
            in_choices = True
        elif in_choices:
            result.append((text[0], line[0::2]))
            text, in_choices = [], False
        else:
            text.append(line)
    return result
