"""Writes the one-file page: the site's index.html with its style sheet and
scripts inline and the program, the data and the song inside it, so that the
whole show is one file that plays from the disk (file://) as well as served.

    python3 one_file.py SITE OUTPUT
"""

import base64
import json
import os
import re
import sys

DATA_FILES = ["Font.fnt", "cube_map.tga", "logo.tga", "bump.tga", "dna.svx", "cubo.svx",
              "qz_anoth.opus"]


def script_text(text):
    # Nothing inside may end the script element it stands in.
    return text.replace("</", "<\\/")


def main(site, output):
    def read(name, mode="r"):
        with open(os.path.join(site, name), mode) as f:
            return f.read()

    files = {"brevanti.js": read("brevanti.js"),
             "brevanti.wasm": base64.b64encode(read("brevanti.wasm", "rb")).decode()}
    for name in DATA_FILES:
        files["data/" + name] = base64.b64encode(read(os.path.join("data", name), "rb")).decode()

    page = read("index.html")
    page, styles = re.subn(r'<link rel="stylesheet" href="([^"]+)">',
                           lambda m: "<style>\n%s</style>" % read(m.group(1)), page)

    def inline(match):
        name = match.group(1)
        before = ""
        if name == "page.js":
            before = "<script>window.BREVANTI_FILES = %s;</script>\n" % script_text(json.dumps(files))
        return "%s<script>\n%s</script>" % (before, script_text(read(name)))

    page, scripts = re.subn(r'<script src="([^"]+)"></script>', inline, page)
    if styles != 1 or "BREVANTI_FILES" not in page:
        sys.exit("one_file.py: %s/index.html has not the style sheet and scripts expected" % site)
    with open(output, "w") as f:
        f.write(page)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
