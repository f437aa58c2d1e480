// SPDX-License-Identifier: MIT
// eslint over the page's scripts and their tests (scripts/lint). Layout is clang-format's
// (scripts/format); these rules catch mistakes.
'use strict';
const js = require('@eslint/js');
const globals = require('globals');

const config = [
  {ignores: ['build*/', 'node_modules/']},
  js.configs.recommended,
  {
    rules: {
      'eqeqeq': 'error',
      'no-var': 'error',
      'prefer-const': 'error',
      'no-shadow': 'error',
      'no-unused-vars': ['error', {args: 'after-used', argsIgnorePattern: '^_'}],
    },
  },
  // the page: classic scripts sharing one global scope (each tells what it exports)
  {
    files: ['src/host/web/page/*.js'],
    languageOptions: {sourceType: 'script', globals: globals.browser},
  },
  // run by emscripten into the module: its runtime's names
  {
    files: ['src/host/web/web_library.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        mergeInto: 'readonly',
        LibraryManager: 'readonly',
        Asyncify: 'readonly',
        Module: 'readonly',
        FS: 'readonly',
        HEAP32: 'readonly',
        HEAPU8: 'readonly',
        HEAPU16: 'readonly',
        UTF8ToString: 'readonly',
      },
    },
  },
  {
    files: ['tests/**/*.js', 'eslint.config.js'],
    languageOptions: {sourceType: 'commonjs', globals: globals.node},
  },
];
module.exports = config;
