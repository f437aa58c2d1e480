# SPDX-License-Identifier: MIT
"""A SCORM 1.2 package: the class page as its one SCO (index.html) and imsmanifest.xml at the
root, naming the page and every file in the zip."""
import os
import re
import tempfile
import zipfile
from xml.sax.saxutils import escape, quoteattr

PAGE = "index.html"


def xml_text(text):
    """Text as XML 1.0 takes it: the characters it cannot hold at all left out, the rest escaped."""
    return escape(re.sub("[\x00-\x08\x0b\x0c\x0e-\x1f\ufffe\uffff]", "", text))


def manifest(course, files):
    listed = "\n".join(f"      <file href={quoteattr(f)}/>" for f in files)
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="tvk.course" version="1.0"
    xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
    xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>1.2</schemaversion>
  </metadata>
  <organizations default="tvk.organization">
    <organization identifier="tvk.organization">
      <title>{xml_text(course)}</title>
      <item identifier="tvk.item" identifierref="tvk.sco" isvisible="true">
        <title>{xml_text(course)}</title>
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="tvk.sco" type="webcontent" adlcp:scormtype="sco" href="{PAGE}">
{listed}
    </resource>
  </resources>
</manifest>
"""


def write(out, page_text, titles):
    """Writes the package to `out` whole, or leaves what was there."""
    course = titles[0] if len(titles) == 1 else (out.stem or "tvk")
    folder = os.path.dirname(os.path.abspath(out))
    fd, temp = tempfile.mkstemp(prefix=".tvk-pack-", suffix=".zip", dir=folder)
    try:
        with os.fdopen(fd, "wb") as f, zipfile.ZipFile(f, "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("imsmanifest.xml", manifest(course, [PAGE]))
            z.writestr(PAGE, page_text)
        os.replace(temp, out)
    except BaseException:
        os.unlink(temp)
        raise
