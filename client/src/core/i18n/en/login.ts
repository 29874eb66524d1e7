import type { DictionaryPart } from '../types';

export const login = {
  'login.error.generic': 'Something went wrong.',
  'login.error.legalAcceptanceRequired':
    'You must accept every current agreement to complete registration.',
  'login.error.legalLoadingRetry': 'Please try again while the agreements are loading.',
  'login.error.legalUnavailable': 'Agreements could not be loaded.',
  'login.field.displayName': 'Display name',
  'login.field.email': 'Email',
  'login.field.identifier': 'Username or email',
  'login.field.password': 'Password',
  'login.field.username': 'Username',
  'login.hero.body':
    'Use Parlune to reconnect with your community quickly, keep up with chats, and jump back into voice channels where you left off.',
  'login.hero.feature.chat.body':
    'Messages, notifications, and server activity stay active on one screen.',
  'login.hero.feature.chat.title': 'Live chat',
  'login.hero.feature.security.body':
    'Your account stays protected and your session carries on smoothly.',
  'login.hero.feature.security.title': 'Secure sign-in',
  'login.hero.feature.voice.body':
    'Join voice channels, tune your devices, and start talking with your team right away.',
  'login.hero.feature.voice.title': 'Ready-to-go voice',
  'login.hero.product': 'Community and voice platform',
  'login.hero.title': 'Bring your servers, friends, and voice rooms together in one desktop app.',
  'login.legal.loading': 'Loading agreements...',
  'login.legal.open': 'Open text',
  'login.legal.subtitle': 'Read and accept the current agreements to create your account.',
  'login.legal.title': 'Agreements',
  'login.legal.version': 'Version: {value}',
  'login.mode.register': 'Create account',
  'login.mode.welcomeBack': 'Welcome back',
  'login.placeholder.displayName': 'Alex',
  'login.placeholder.email': 'alex@example.com',
  'login.placeholder.identifier': 'username or alex@example.com',
  'login.placeholder.passwordLogin': 'Enter your password',
  'login.placeholder.passwordRegister': 'At least 8 characters',
  'login.placeholder.username': 'alex_playing',
  'login.submit.loading': 'Continuing...',
  'login.submit.login': 'Sign in',
  'login.submit.register': 'Create account',
  'login.subtitle.login': 'Sign in with your username or email. Your chats are waiting.',
  'login.subtitle.register':
    'Choose a username, build your profile, and reconnect with your community.',
  'login.switch.loginAction': 'Sign in',
  'login.switch.loginPrefix': 'Already have an account? ',
  'login.switch.registerAction': 'Register',
  'login.switch.registerPrefix': "Don't have an account yet? ",
  'login.title.login': 'Return to chat',
  'login.title.register': 'Create your Parlune account',
  'login.usernameHint': 'Use lowercase English letters, numbers, and .-_ only.',
} satisfies DictionaryPart;
