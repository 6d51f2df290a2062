# Doxygen input filter for brivel's headers.
#
# The headers are commented in plain // comments, written for people reading the header.
# This filter shows them to Doxygen as documentation without anyone having to write them
# twice:
#  - the comment block at the top of a header becomes the file's description;
#  - a // line before a declaration becomes ///, documenting the declaration after it;
#  - a // comment after a declaration on the same line becomes ///<;
#  - one comment above several declarations in a row (overloads, a pair of names for one
#    operation) stands for each of them: the declarations after the first get the
#    comment's first sentence as a ///< of their own.
# Comments already written as /// or //! and lint markers (NOLINT) are left as they are.
# Apart from the one "@file" line, line numbers are kept.

BEGIN { in_file_header = 1; summary = "" }

function leading_comment(line) { return line ~ /^[ \t]*\/\/([^\/!]|$)/ }
function comment_text(line) { sub(/^[ \t]*\/\/[ \t]?/, "", line); return line }

# The first sentence of the comment block read so far, or its whole text when it has no
# full stop: what each further declaration of the group is summarised by.
function first_sentence(text,    at) {
  at = match(text, /\.( |$)/)
  if (at > 0) return substr(text, 1, at)
  return text
}

{
  line = $0
  if (in_file_header) {
    if (leading_comment(line)) {
      if (!file_doc_started) { print "/// @file"; file_doc_started = 1 }
      sub(/\/\//, "///", line)
      print line
      next
    }
    if (line !~ /^[ \t]*$/) in_file_header = 0
  }

  if (leading_comment(line)) {
    if (!in_comment) { block = ""; in_comment = 1 }
    block = block (block == "" ? "" : " ") comment_text(line)
    sub(/\/\//, "///", line)
    print line
    next
  }

  if (in_comment) {
    # The declaration right after the comment: documented by the block itself.
    in_comment = 0
    summary = first_sentence(block)
    declarations_in_group = 0
  }

  if (line ~ /^[ \t]*$/ || line ~ /[{}]/ || line ~ /^[ \t]*(public|private|protected):/ ||
      line ~ /^[ \t]*#/) {
    summary = ""
  }

  if (line ~ /[;,{}][ \t]*\/\/[^\/!]/ && line !~ /NOLINT/) {
    sub(/[ \t]*\/\/[ \t]?/, "  ///< ", line)
  } else if (summary != "" && line !~ /\/\//) {
    if (declarations_in_group > 0 && starts_statement && line ~ /;[ \t]*$/) {
      line = line "  ///< " summary
    }
  }

  if (summary != "") {
    if (line ~ /;[ \t]*(\/\/.*)?$/) declarations_in_group++
    starts_statement = (line ~ /;[ \t]*(\/\/.*)?$/)
  }
  print line
}
