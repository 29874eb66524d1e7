import type { DictionaryPart } from '../types';

export const errors = {
  'errors.api.auth.authentication_required': 'You need to sign in to continue.',
  'errors.api.auth.credential_required': 'Enter your username or email and your password.',
  'errors.api.auth.email_invalid': 'Enter a valid email address.',
  'errors.api.auth.email_taken': 'This email address is already in use.',
  'errors.api.auth.handoff_code_invalid':
    'This sign-in link is invalid or has expired. Sign in again from the browser.',
  'errors.api.auth.handoff_code_required': 'This sign-in link has no code.',
  'errors.api.auth.invalid_credentials': 'The username or password is incorrect.',
  'errors.api.auth.legal_documents_required':
    'You must accept every current agreement to continue.',
  'errors.api.auth.platform_banned': 'This account is restricted across the platform.',
  'errors.api.auth.refresh_bot_unsupported': 'Bot accounts cannot refresh a session.',
  'errors.api.auth.refresh_token_invalid': 'Your session has expired. Please sign in again.',
  'errors.api.auth.session_user_unavailable': 'The account of this session is no longer available.',
  'errors.api.auth.username_invalid':
    'Usernames are 3-32 characters and use lowercase English letters, numbers, and .-_ only.',
  'errors.api.auth.username_taken': 'This username is already taken.',
  'errors.api.common.rate_limited':
    'You are going too fast. Try again in {retryAfterSeconds} seconds.',
  'errors.api.invites.already_member': 'You are already a member of this server.',
  'errors.api.invites.current_user_unavailable':
    'Your account is not available right now. Please sign in again.',
  'errors.api.invites.direct_message_blocked': 'You cannot send an invite to this user.',
  'errors.api.invites.direct_message_disabled':
    'This user only accepts direct messages from friends.',
  'errors.api.invites.expired': 'This invite has expired.',
  'errors.api.invites.expiry_invalid': 'The invite duration is invalid.',
  'errors.api.invites.max_uses_exceeded': 'This invite can no longer be used.',
  'errors.api.invites.max_uses_invalid': 'The maximum number of uses is invalid.',
  'errors.api.invites.not_found': 'Invite not found.',
  'errors.api.invites.server_banned': 'You are not allowed to join this server.',
  'errors.api.invites.server_not_found': 'The server of this invite could not be found.',
  'errors.api.invites.target_already_member': 'This user is already a member of the server.',
  'errors.api.invites.target_user_invalid': 'You cannot invite this user.',
  'errors.api.invites.target_user_not_found': 'The user to invite could not be found.',
  'errors.api.messages.attachment_duplicate': 'The same file was attached more than once.',
  'errors.api.messages.attachment_file_name_invalid': 'The file name is invalid.',
  'errors.api.messages.attachment_limit_exceeded':
    'The attachment limit was reached. Remove some files and try again.',
  'errors.api.messages.attachment_rate_limited':
    'You are uploading files too fast. Try again in a moment.',
  'errors.api.messages.attachment_storage_unavailable':
    'File storage is not available right now. Try again later.',
  'errors.api.messages.attachment_upload_invalid':
    'The file upload could not be verified. Upload it again.',
  'errors.api.messages.command_format_invalid': 'The command is not written in the right format.',
  'errors.api.messages.command_name_mismatch':
    'The command name does not match the chosen command.',
  'errors.api.messages.command_selection_required': 'Choose a command from the list.',
  'errors.api.messages.command_target_not_found': 'The target of the command could not be found.',
  'errors.api.messages.command_target_required': 'This command needs a target.',
  'errors.api.messages.command_validation_failed': 'The command input is not valid.',
  'errors.api.messages.content_invalid': 'The message content is not valid.',
  'errors.api.messages.content_required': 'Write a message or add a file.',
  'errors.api.messages.direct_message_blocked': 'You cannot send messages to this user.',
  'errors.api.messages.forward_source_forbidden': 'You cannot forward this message.',
  'errors.api.messages.forward_target_forbidden': 'You cannot post in one of the chosen channels.',
  'errors.api.messages.forward_target_limit': 'A message can be forwarded to at most 5 channels.',
  'errors.api.messages.forward_target_type_invalid':
    'Messages can only be forwarded to text channels.',
  'errors.api.messages.forward_targets_required': 'Choose at least one channel.',
  'errors.api.messages.message_not_found': 'The message could not be found.',
  'errors.api.messages.operation_forbidden': 'You are not allowed to do this.',
  'errors.api.messages.poll_closed': 'This poll is closed.',
  'errors.api.messages.poll_invalid':
    'The poll is not valid. Add a question and 2-8 different options.',
  'errors.api.messages.poll_not_found': 'The poll could not be found.',
  'errors.api.messages.poll_option_invalid': 'This option is not part of the poll.',
  'errors.api.messages.poll_with_attachment_unsupported': 'A poll cannot have attachments.',
  'errors.api.messages.rate_limited':
    'You are sending messages too fast. Try again in {retryAfterSeconds} seconds.',
  'errors.api.messages.read_state_update_failed': 'Could not update the read state.',
  'errors.api.messages.reply_target_not_found':
    'The message you are replying to could not be found.',
  'errors.api.messages.report_already_exists': 'You have already reported this message.',
  'errors.api.messages.report_reason_too_long':
    'The report reason must be 500 characters or fewer.',
  'errors.api.messages.request_invalid': 'The request is not valid.',
  'errors.api.messages.search_query_too_short': 'The search text is too short.',
  'errors.api.messages.self_report_forbidden': 'You cannot report your own message.',
  'errors.api.messages.send_blocked': 'Your ability to send messages is restricted.',
  'errors.api.messages.slash_command_ambiguous':
    'More than one command has this name. Choose one from the list.',
  'errors.api.messages.slash_command_attachment_unsupported':
    'Commands cannot be sent with attachments.',
  'errors.api.messages.slowmode_invalid': 'The slowmode value is not valid.',
  'errors.api.messages.slowmode_rate_limited':
    'Slowmode is on. Try again in {retryAfterSeconds} seconds.',
  'errors.api.messages.user_unavailable': 'This user is not available.',
  'errors.api.moderation.member_list_cursor_invalid':
    'The member list could not be continued. Reload it and try again.',
  'errors.api.moderation.member_not_found': 'This member could not be found in the server.',
  'errors.api.moderation.move_target_channel_invalid':
    'Members can only be moved to a voice channel.',
  'errors.api.moderation.move_target_channel_not_found':
    'The target voice channel could not be found.',
  'errors.api.moderation.move_target_member_not_in_voice': 'This member is not in a voice channel.',
  'errors.api.moderation.owner_cannot_leave': 'The server owner cannot leave the server.',
  'errors.api.moderation.server_media_invalid': 'This image cannot be used for the server.',
  'errors.api.moderation.server_name_required': 'Enter a server name.',
  'errors.api.moderation.server_not_found': 'The server could not be found.',
  'errors.api.moderation.timeout_duration_invalid': 'Choose a valid timeout duration.',
  'errors.api.reaction_roles.binding_exists': 'A binding already exists for this emoji.',
  'errors.api.reaction_roles.channel_invalid': 'The channel does not belong to this server.',
  'errors.api.reaction_roles.emoji_key_invalid': 'The emoji key is invalid.',
  'errors.api.reaction_roles.message_invalid': 'The message could not be found in this channel.',
  'errors.api.reaction_roles.role_invalid': 'The role could not be found or used.',
  'errors.api.server.vanity_invalid_format':
    'Vanity code can only contain letters, numbers, dashes and underscores.',
  'errors.api.server.vanity_invalid_length': 'Vanity code must be 3-32 characters.',
  'errors.api.server.vanity_reserved': 'This vanity code is reserved.',
  'errors.api.server.vanity_taken': 'This vanity code is already taken.',
  'errors.api.voice.channel_not_found': 'The voice channel could not be found.',
  'errors.api.voice.channel_type_invalid': 'This is not a voice channel.',
  'errors.api.voice.conversation_call_blocked': 'You cannot start a call in this conversation.',
  'errors.api.voice.conversation_not_found': 'The conversation could not be found.',
  'errors.api.voice.conversation_participant_unavailable':
    'A member of this conversation is not available for a call.',
  'errors.api.voice.join_blocked_by_timeout':
    'You are timed out and cannot join voice channels right now.',
  'errors.api.voice.user_unavailable': 'This user is not available.',
  'errors.common.network': 'The server could not be reached. Check your connection and try again.',
  'errors.common.resource_not_found': 'The requested record could not be found.',
  'errors.common.unexpected': 'An unexpected error occurred.',
} satisfies DictionaryPart;
