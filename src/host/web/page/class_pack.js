// SPDX-License-Identifier: MIT
// The drills a class page (tvk-pack) carries: JSON in a data element that no script runs,
// written with every "<", ">" and "&" escaped, so that no drill's text can end the element or
// open a comment or a tag in the page.
'use strict';
/* exported TvkPack */

const TvkPack = (() => {
  const element = document.getElementById('tvk-pack');
  let pack = {drills: []};
  if (element) {
    try {
      pack = JSON.parse(element.textContent);
    } catch (e) {
      console.error('tvk: the class page is damaged: ' + e.message);
    }
  }
  const decode = (b64) => Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));

  // [{name, title, bytes}]: name is the file's name without its extension, as typed
  function drills() { return (pack.drills || []).map((d) => ({name: d.name, title: d.title, bytes: decode(d.data)})); }
  // made to run inside a course of a learning management system
  const forCourse = pack.scorm === true;

  return {drills, forCourse};
})();
